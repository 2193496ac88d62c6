/*
 * Gives Lua those 64-bit integers that a double cannot hold exactly. Operators and class functions
 * read their arguments through `Operand`, which accepts whole numbers, texts of digits, user
 * values and C data literals alike. They compute on the raw bits and hand the result to
 * `PushInteger`, which alone decides between a plain number and the one user value for that
 * integer. The table of those user values and the `tostring` that reads literals lie in the
 * registry, where `OpenWideIntegers` puts them first.
 */
#include "script/binding/wide_integer.h"

#include <cmath>
#include <functional>

#include "engine/core/text.h"
#include "script/binding/lua_api.h"

namespace noxa {
namespace {

// Up to 2^53 every integer has a double of its own; 2^53 + 1 is the first that has none.
constexpr uint64_t kLargestExact = uint64_t{1} << 53;
constexpr int kForeignData = 10;  // What lua_type gives for the interpreter's C data; its headers have no name for it.
constexpr const char* kInterned = "Int64.interned";
constexpr const char* kForeignText = "Int64.tostring";

// Negating the unsigned bits wraps instead of overflowing, so even -2^63 gets its magnitude, 2^63.
uint64_t Magnitude(WideInteger integer) {
    return integer.IsNegative() ? -integer.bits : integer.bits;
}

// Signed goes first, so a number that fits both ways counts as signed and only those from 2^63 up
// come out unsigned.
std::optional<WideInteger> Parse(std::string_view digits) {
    if (const auto number = text::ParseInt64(digits)) return WideInteger::Signed(*number);
    if (const auto number = text::ParseUInt64(digits)) return WideInteger::Unsigned(*number);
    return std::nullopt;
}

// The C interface cannot look into C data, but its text form tells both the type and the value.
std::optional<WideInteger> ReadLiteral(lua_State* lua, int index) {
    lua_pushvalue(lua, index);
    lua_getfield(lua, LUA_REGISTRYINDEX, kForeignText);
    lua_insert(lua, -2);
    // Success leaves the text and failure the error message, one value either way, so a single pop
    // restores the stack. `form` points into that value and must be parsed before the pop.
    const bool described = lua_pcall(lua, 1, 1, 0) == 0;
    const std::string_view form = TextAt(lua, -1);
    // "42ULL" is cut at the "U" and "-7LL" at the first "L", which leaves "42" and "-7". The
    // suffix does not settle the sign: 42ULL comes back as a signed 42.
    const auto integer =
        described && form.ends_with("LL") ? Parse(form.substr(0, form.find_first_of("UL"))) : std::nullopt;
    lua_pop(lua, 1);
    return integer;
}

WideInteger Operand(lua_State* lua, int index) {
    const std::optional<WideInteger> integer = IntegerAt(lua, index);
    // `luaL_typerror` raises a Lua error and does not return, so the optional holds a value below.
    if (!integer) luaL_typerror(lua, index, "64-bit integer");
    return *integer;
}

template <class Operation>
int Arithmetic(lua_State* lua) {
    // The sum, difference or product is taken modulo 2^64, which is right for both signs in two's
    // complement: 3 - 5 gives the bits of -2. Signed results wrap too, so 2^63 - 1 plus 1 becomes
    // -2^63.
    const WideInteger a = Operand(lua, 1), b = Operand(lua, 2);
    PushInteger(lua, {Operation{}(a.bits, b.bits), a.isUnsigned || b.isUnsigned});
    return 1;
}

// Truncates towards zero, and a remainder has the sign of the dividend.
template <bool Remainder>
int Divide(lua_State* lua) {
    const WideInteger a = Operand(lua, 1), b = Operand(lua, 2);
    // Dividing by zero is undefined for C++ integers, so it has to become a Lua error before the
    // division.
    if (b.bits == 0) return luaL_error(lua, "division of a 64-bit integer by zero");
    // The division runs on magnitudes and the sign is put back afterwards: for -7 and 2 the
    // quotient 3 becomes -3 and the remainder 1 becomes -1.
    const uint64_t result = Remainder ? Magnitude(a) % Magnitude(b) : Magnitude(a) / Magnitude(b);
    const bool negative = Remainder ? a.IsNegative() : a.IsNegative() != b.IsNegative();
    // A result that is not negative is marked unsigned, or -2^63 divided by -1 would turn from
    // 2^63 back into -2^63.
    PushInteger(lua, {negative ? -result : result, !negative});
    return 1;
}

int Order(lua_State* lua) {
    const WideInteger a = Operand(lua, 1), b = Operand(lua, 2);
    // Signs must be compared first, as the bits of -1 are larger than those of 1. Within one sign
    // the unsigned order of the bits is the right one.
    if (a.IsNegative() != b.IsNegative()) return a.IsNegative() ? -1 : 1;
    return (a.bits > b.bits) - (a.bits < b.bits);
}

int Negate(lua_State* lua) {
    PushInteger(lua, {-Operand(lua, 1).bits, false});
    return 1;
}

int Less(lua_State* lua) {
    lua_pushboolean(lua, Order(lua) < 0);
    return 1;
}

int LessOrEqual(lua_State* lua) {
    lua_pushboolean(lua, Order(lua) <= 0);
    return 1;
}

// Unlike Lua's `<`, this compares texts by their number: "10" comes after "9" here, but before it
// as text.
int Compare(lua_State* lua) {
    lua_pushinteger(lua, Order(lua));
    return 1;
}

int Concatenate(lua_State* lua) {
    for (const int side : {1, 2}) {
        // `IntegerAt` would read a text of digits as a number and turn "007" into "7"; this way
        // texts are joined as they stand.
        const std::optional<WideInteger> integer = WideIntegerAt(lua, side);
        PushText(lua, integer ? std::string_view(integer->ToString()) : CheckText(lua, side));
    }
    lua_concat(lua, 2);
    return 1;
}

int New(lua_State* lua) {
    PushInteger(lua, Operand(lua, 1));
    return 1;
}

int ToString(lua_State* lua) {
    PushText(lua, Operand(lua, 1).ToString());
    return 1;
}

int ToNumber(lua_State* lua) {
    lua_pushnumber(lua, Operand(lua, 1).ToNumber());
    return 1;
}

constexpr luaL_Reg kOperators[] = {
    {"__add", Arithmetic<std::plus<>>},
    {"__sub", Arithmetic<std::minus<>>},
    {"__mul", Arithmetic<std::multiplies<>>},
    {"__div", Divide<false>},
    {"__mod", Divide<true>},
    {"__unm", Negate},
    {"__lt", Less},
    {"__le", LessOrEqual},
    {"__concat", Concatenate},
    {"__tostring", ToString},
    {},
};
constexpr luaL_Reg kFunctions[] = {
    {"New", New}, {"Compare", Compare}, {"ToString", ToString}, {"ToNumber", ToNumber}, {}};

}  // namespace

double WideInteger::ToNumber() const {
    // Without the signed cast, -1 would become about 1.8e19. Beyond 2^53 the result is rounded.
    return IsNegative() ? static_cast<double>(static_cast<int64_t>(bits)) : static_cast<double>(bits);
}

std::string WideInteger::ToString() const {
    return IsNegative() ? std::to_string(static_cast<int64_t>(bits)) : std::to_string(bits);
}

void OpenWideIntegers(lua_State* lua) {
    DefineMetatable(lua, WideInteger::kMetatable, kOperators, kFunctions);
    // The table is weak so that an integer no script holds any more can be collected.
    PushWeakTable(lua);
    lua_setfield(lua, LUA_REGISTRYINDEX, kInterned);
    // Kept now, so that a script which later replaces the global `tostring` does not change how
    // literals are read.
    lua_getglobal(lua, "tostring");
    lua_setfield(lua, LUA_REGISTRYINDEX, kForeignText);
    lua_newtable(lua);
    luaL_setfuncs(lua, kFunctions, 0);
}

void PushInteger(lua_State* lua, WideInteger integer) {
    if (Magnitude(integer) <= kLargestExact) return lua_pushnumber(lua, integer.ToNumber());

    // One integer is one value, so only those that no signed integer can hold count as unsigned.
    integer.isUnsigned &= static_cast<int64_t>(integer.bits) < 0;
    // The digits serve as the key because a number as key would round and let neighbouring
    // integers share one entry.
    const std::string digits = integer.ToString();
    lua_getfield(lua, LUA_REGISTRYINDEX, kInterned);
    lua_getfield(lua, -1, digits.c_str());
    if (lua_isnil(lua, -1)) {
        lua_pop(lua, 1);
        PushUserValue<WideInteger>(lua, integer);
        // `lua_setfield` takes the value off the stack, so a copy goes into the table and the
        // original stays as the result.
        lua_pushvalue(lua, -1);
        lua_setfield(lua, -3, digits.c_str());
    }
    lua_remove(lua, -2);
}

std::optional<WideInteger> WideIntegerAt(lua_State* lua, int index) {
    if (lua_type(lua, index) == kForeignData) return ReadLiteral(lua, index);
    const void* integer = luaL_testudata(lua, index, WideInteger::kMetatable);
    return integer ? std::optional(*static_cast<const WideInteger*>(integer)) : std::nullopt;
}

std::optional<WideInteger> IntegerAt(lua_State* lua, int index) {
    if (lua_type(lua, index) == LUA_TSTRING) return Parse(TextAt(lua, index));
    if (lua_type(lua, index) != LUA_TNUMBER) return WideIntegerAt(lua, index);

    const double number = lua_tonumber(lua, index);
    // NaN fails the first test, as it equals nothing, and infinities fail the range. The range
    // must hold before the casts, which are undefined for doubles outside it; -2^63 is still
    // allowed, 2^64 no longer.
    if (number != std::trunc(number) || number < -0x1p63 || number >= 0x1p64) return std::nullopt;
    return number < 0x1p63 ? WideInteger::Signed(static_cast<int64_t>(number))
                           : WideInteger::Unsigned(static_cast<uint64_t>(number));
}

}  // namespace noxa
