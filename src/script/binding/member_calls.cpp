#include "script/binding/member_calls.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/text.h"
#include "script/binding/interpreter.h"
#include "script/binding/script_names.h"
#include "script/binding/stack_values.h"
#include "script/interface_reference.h"

namespace noxa {
namespace {

const Value kNoObject;

/// What a call needs to know of its member, worked out once.
struct CallSite {
    CallSite(Interpreter& interpreter, const Member& member) : interpreter(interpreter), member(member) {
        if (member.overloads.size() == 1) {
            const auto parameters = member.overloads[0].parameters;
            const bool variadic = !parameters.empty() && parameters.back()->kind == Slot::Kind::Varargs;
            if (!variadic) {
                directCount = static_cast<int>(parameters.size());
                fewestCount = directCount - static_cast<int>(member.overloads[0].defaults.size());
            }
        }
        if (member.overloads.size() > 1) {
            for (int count = 0; count <= kMostByCount; ++count) soleOfCount[count] = SoleTaking(member, count);
        }
        givesNothing = std::ranges::all_of(member.overloads,
                                           [](const Overload& each) { return each.result->kind == Slot::Kind::Void; });
        if (directCount >= 0 && directCount <= kMostNumbers) withNumbers = member.overloads[0].invokeNumbers;
    }

    static constexpr int kMostNumbers = 8;
    static constexpr int kMostByCount = 8;

    /// Of several overloads, the one that takes `count` arguments with no default added, if no other can take so
    /// many: choosing it by their types could only give that one, or none if they do not fit.
    static const Overload* SoleTaking(const Member& member, int count) {
        const Overload* sole = nullptr;
        for (const Overload& each : member.overloads) {
            const auto parameters = each.parameters;
            const bool variadic = !parameters.empty() && parameters.back()->kind == Slot::Kind::Varargs;
            const int fixed = static_cast<int>(parameters.size()) - variadic;
            int fewest = fixed;
            while (fewest > 0 && (parameters[fewest - 1]->optional || fixed - fewest < int(each.defaults.size()))) {
                --fewest;
            }
            if (count < fewest || (count > fixed && !variadic)) continue;
            if (sole || count != fixed || variadic) return nullptr;
            sole = &each;
        }
        return sole;
    }
    /// The overload that a call of so many arguments goes to, if only one can take them.
    const Overload* SoleOf(int count) const { return count <= kMostByCount ? soleOfCount[count] : nullptr; }

    Interpreter& interpreter;
    const Member& member;
    int directCount = -1;  ///< With so many arguments there is no overload to choose and no default to add.
    /// From so many arguments up to `directCount` there is no overload to choose either, only defaults to add.
    int fewestCount = -1;
    /// For a member of several overloads, by the count of arguments.
    std::array<const Overload*, kMostByCount + 1> soleOfCount{};
    bool givesNothing;
    // Copies of what a call of numbers alone needs, so that it finds each in one step.
    bool isStatic = member.isStatic;
    const Type* owner = member.owner;
    const Overload* overload = member.overloads.empty() ? nullptr : &member.overloads[0];
    /// Set for a signature of numbers alone, which then need not become `Value`s.
    decltype(Overload::invokeNumbers) withNumbers = nullptr;
    /// With `withNumbers`, once the site has its place: the call, and a function that finds the site in its upvalue.
    int (*callWithNumbers)(lua_State*, const CallSite&) = nullptr;
    lua_CFunction withNumbersCaller = nullptr;

    /// The object that the call is on, or null. A loop mostly calls a method on one object: the box that the call
    /// before found alive needs no second look while no box has been finalised, as its memory cannot have gone
    /// elsewhere. What it holds stays as it was until then, so an object that no engine handle watches over is
    /// where it was; any other is looked up again, as it may have been destroyed. A small value's box has no
    /// finaliser that would count it, so it is never the one that is remembered.
    [[gnu::always_inline]] void* SelfObject(lua_State* lua) const {
        void* self = lua_touserdata(lua, 1);
        if (self == m_LiveBox && interpreter.FinalisedBoxes() == m_LiveSince) [[likely]] {
            return m_LiveObject ? m_LiveObject : m_LiveBox->value.AddressAs(*owner);
        }
        return CheckSelf(lua, self);
    }

    [[gnu::noinline]] void* CheckSelf(lua_State* lua, void* self) const {
        const HostBox* box = HostBox::At(lua, 1, self);
        void* object = box ? box->value.AddressAs(*owner) : nullptr;
        // A finalised box holds nothing, and it may go without a further count.
        if (object && box->value.GetKind() != Value::Kind::Small) {
            const auto* instance = box->value.Peek<Value::Instance>();
            const bool unwatched = instance && !instance->owner && !instance->owner.IsDestroyed();
            m_LiveBox = box;
            m_LiveSince = interpreter.FinalisedBoxes();
            m_LiveObject = unwatched ? object : nullptr;
        }
        return object;
    }

private:
    mutable const HostBox* m_LiveBox = nullptr;
    mutable uint64_t m_LiveSince = UINT64_MAX;  // No count, until there is a box.
    mutable void* m_LiveObject = nullptr;
};

/// The arguments of a call. The usual few take no memory from the heap, and numbers no destructor.
class Arguments {
public:
    Arguments() {}
    [[gnu::always_inline]] ~Arguments() {
        for (size_t i = 0; i < m_Count; ++i) m_Values[i].~Value();
        if (m_Values != m_Inline) ::operator delete(m_Values);
    }
    Arguments(const Arguments&) = delete;
    Arguments& operator=(const Arguments&) = delete;

    [[gnu::always_inline]] Varargs Read(Interpreter& interpreter, lua_State* lua, int first, int count) {
        if (count > kInline) m_Values = static_cast<Value*>(::operator new(count * sizeof(Value)));
        for (int i = 0; i < count; ++i, ++m_Count) new (m_Values + i) Value(ValueAt(interpreter, lua, first + i));
        return {m_Values, m_Count};
    }
    /// What was read, followed by the last of `defaults` up to `total` arguments in all; null if they do not fit.
    [[gnu::always_inline]] std::optional<Varargs> Completed(std::span<const Value> defaults, size_t total) {
        if (m_Values != m_Inline || total > kInline || total - m_Count > defaults.size()) return std::nullopt;
        for (const Value& each : defaults.last(total - m_Count)) new (m_Values + m_Count++) Value(each);
        return Varargs{m_Values, m_Count};
    }

private:
    static constexpr int kInline = 12;

    union {
        Value m_Inline[kInline];
    };
    Value* m_Values = m_Inline;
    size_t m_Count = 0;
};

std::string FullName(const Member& member) {
    return QualifiedName(*member.owner) + "." + member.name;
}

[[noreturn]] void ThrowInvalidArguments(const Member& method, std::string_view hint) {
    throw Error(Format("invalid arguments to method: {0}{1}", FullName(method), hint));
}

/// Says how the method may be called and what it was given: Lua's own type names, and a class for a host value.
std::string CallHint(const Member& method, lua_State* lua, int first, int count) {
    std::vector<std::string> forms, given;
    for (const Overload& overload : method.overloads) forms.push_back(MethodForm(method, overload));
    for (int index = first; index < first + count; ++index) {
        const HostBox* box = HostBox::At(lua, index);
        given.push_back(box ? box->type->Name() : luaL_typename(lua, index));
    }
    return Format(" (it takes {0}; it was given {1})", text::Join(forms, " or "),
                  given.empty() ? "nothing" : text::Join(given, ", "));
}

bool IsDestroyed(const Value& value) {
    return value.Peek<ObjectRef>() && value.Peek<ObjectRef>()->IsDestroyed();
}

[[gnu::always_inline]] inline const Value& ObjectOfCall(lua_State* lua, const Member& member) {
    if (member.isStatic) return kNoObject;
    const HostBox* box = HostBox::At(lua, 1);
    if (!box) ThrowInvalidArguments(member, " (its object is missing: call it with ':')");
    return box->value;
}

[[gnu::always_inline]] inline int Call(const CallSite& site, lua_State* lua) {
    const Member& method = site.member;
    site.interpreter.DestroyRetired();
    const Value& self = ObjectOfCall(lua, method);
    const int first = method.isStatic ? 1 : 2;
    const int count = lua_gettop(lua) - first + 1;
    Arguments storage;
    const Varargs args = storage.Read(site.interpreter, lua, first, count);

    // Converting checks the arguments anyway, so whether they were at fault is only asked after a failure.
    try {
        const auto direct = [&]() -> std::optional<Varargs> {
            if (count == site.directCount) return args;
            if (count < site.fewestCount || count > site.directCount) return std::nullopt;
            return storage.Completed(method.overloads[0].defaults, site.directCount);
        }();
        const Value result = [&] {
            if (direct) return method.overloads[0].Invoke(self, *direct);
            const Overload* sole = site.SoleOf(count);
            return sole ? sole->Invoke(self, args) : method.Call(self, args);
        }();
        return site.givesNothing ? 0 : PushResults(site.interpreter, lua, result);
    } catch (const Error&) {
        if (method.Resolve(args)) throw;
        ThrowInvalidArguments(method, std::ranges::any_of(args, IsDestroyed) ? " (an object has been destroyed)"
                                                                             : CallHint(method, lua, first, count));
    }
}

const CallSite& SiteOf(lua_State* lua) {
    return *static_cast<const CallSite*>(lua_touserdata(lua, lua_upvalueindex(1)));
}

int MethodCaller(lua_State* lua) {
    return Call(SiteOf(lua), lua);
}

[[gnu::noinline]] int CallInGeneral(const CallSite& site, lua_State* lua) {
    return Call(site, lua);
}

/// For a method of `Count` numbers alone: called with numbers on an object of its class, nothing becomes a `Value`
/// and no overload is chosen. Any other call goes the general way, which then gives the same result or the same
/// error.
template <int Count, bool IsStatic>
int CallWithNumbers(lua_State* lua, const CallSite& site) {
    constexpr int kFirst = IsStatic ? 1 : 2;
    site.interpreter.DestroyRetired();
    if (lua_gettop(lua) != kFirst + Count - 1) return CallInGeneral(site, lua);
    void* object = nullptr;
    if constexpr (!IsStatic) {
        if (!(object = site.SelfObject(lua))) return CallInGeneral(site, lua);
    }
    std::array<double, Count + 1> numbers;
    for (int i = 0; i < Count; ++i) {
        if (lua_type(lua, kFirst + i) != LUA_TNUMBER) return CallInGeneral(site, lua);
        numbers[i] = lua_tonumber(lua, kFirst + i);
    }
    const double result = site.withNumbers(*site.overload, object, numbers.data());
    if (site.givesNothing) return 0;
    lua_pushnumber(lua, result);
    return 1;
}

template <int Count, bool IsStatic>
int GuardedWithNumbers(lua_State* lua, const CallSite& site) {
    try {
        return CallWithNumbers<Count, IsStatic>(lua, site);
    } catch (const std::exception& error) {
        PushErrorText(lua, error);
    }
    return lua_error(lua);
}

/// Finds its call site in its upvalue, once the functions of their own are all taken.
template <int Count, bool IsStatic>
int NumbersCaller(lua_State* lua) {
    return GuardedWithNumbers<Count, IsStatic>(lua, SiteOf(lua));
}

using NumberCounts = std::make_integer_sequence<int, CallSite::kMostNumbers + 1>;

template <bool IsStatic, int... Counts>
void ChooseNumbersCall(CallSite& site, std::integer_sequence<int, Counts...>) {
    const auto choose = [&]<int Count>() {
        site.callWithNumbers = GuardedWithNumbers<Count, IsStatic>;
        site.withNumbersCaller = NumbersCaller<Count, IsStatic>;
    };
    ((site.directCount == Counts ? choose.template operator()<Counts>() : void()), ...);
}

/// A method of numbers alone gets a function of its own while there are some left. That finds its call site in a
/// table, which costs less than reading an upvalue: a good share of what such a call costs. The site stays the
/// closure's upvalue too, for `IsBoundMethod` and to keep it alive.
class OwnCallers {
public:
    static constexpr int kCount = 1024;

    /// Null if all are taken.
    static lua_CFunction Take(const CallSite& site) {
        const std::lock_guard lock(s_Lock);
        for (int i = 0; i < kCount; ++i) {
            if (s_Owners[i]) continue;
            s_Owners[i] = &site.interpreter;
            s_Sites[i].store(&site, std::memory_order_release);
            return Functions()[i];
        }
        return nullptr;
    }
    /// Once the interpreter's state has closed, and with it every function that it had taken.
    static void Release(const Interpreter& interpreter) {
        const std::lock_guard lock(s_Lock);
        for (int i = 0; i < kCount; ++i) {
            if (s_Owners[i] != &interpreter) continue;
            s_Owners[i] = nullptr;
            s_Sites[i].store(nullptr, std::memory_order_relaxed);
        }
    }
    static bool IsOne(lua_CFunction function) { return std::ranges::binary_search(Sorted(), function, Before); }

private:
    template <int Index>
    static int Caller(lua_State* lua) {
        const CallSite& site = *s_Sites[Index].load(std::memory_order_acquire);
        return site.callWithNumbers(lua, site);
    }

    using Table = std::array<lua_CFunction, kCount>;
    static const Table& Functions() {
        static constexpr Table functions = []<int... Index>(std::integer_sequence<int, Index...>) {
            return Table{Caller<Index>...};
        }
        (std::make_integer_sequence<int, kCount>());
        return functions;
    }
    static bool Before(lua_CFunction a, lua_CFunction b) { return std::less<>()(a, b); }
    static const Table& Sorted() {
        static const Table sorted = [] {
            Table all = Functions();
            std::ranges::sort(all, Before);
            return all;
        }();
        return sorted;
    }

    static inline std::mutex s_Lock;
    static inline std::array<const Interpreter*, kCount> s_Owners{};
    static inline std::array<std::atomic<const CallSite*>, kCount> s_Sites{};
};

bool IsNumbersMethod(lua_CFunction function) {
    return OwnCallers::IsOne(function) || [&]<int... Counts>(std::integer_sequence<int, Counts...>) {
        return ((function == NumbersCaller<Counts, false>) || ...);
    }
    (NumberCounts());
}

int GetterCaller(lua_State* lua) {
    const CallSite& site = SiteOf(lua);
    PushValue(site.interpreter, lua, site.member.Get(ObjectOfCall(lua, site.member)));
    return 1;
}

/// For a field or property that holds a number, read on an object of its class: nothing becomes a `Value`. Any
/// other read goes the general way, which then gives the same result or the same error.
template <bool IsStatic>
int NumberGetterCaller(lua_State* lua) {
    const CallSite& site = SiteOf(lua);
    void* object = nullptr;
    if constexpr (!IsStatic) {
        if (!(object = site.SelfObject(lua))) return GetterCaller(lua);
    }
    const Overload& getter = site.member.getter;
    lua_pushnumber(lua, getter.invokeNumbers(getter, object, nullptr));
    return 1;
}

lua_CFunction CallerOf(CallSite& site) {
    if (!site.member.IsMethod()) {
        if (!site.member.getter.invokeNumbers) return Guarded<GetterCaller>;
        return site.isStatic ? Guarded<NumberGetterCaller<true>> : Guarded<NumberGetterCaller<false>>;
    }
    if (!site.withNumbers) return Guarded<MethodCaller>;
    site.isStatic ? ChooseNumbersCall<true>(site, NumberCounts()) : ChooseNumbersCall<false>(site, NumberCounts());
    const lua_CFunction own = OwnCallers::Take(site);
    return own ? own : site.withNumbersCaller;
}

}  // namespace

void PushCaller(Interpreter& interpreter, lua_State* lua, const Member& member) {
    static_assert(std::is_trivially_destructible_v<CallSite>);
    CallSite& site = *new (lua_newuserdata(lua, sizeof(CallSite))) CallSite(interpreter, member);
    lua_pushcclosure(lua, CallerOf(site), 1);
}

void ReleaseCallers(const Interpreter& interpreter) {
    OwnCallers::Release(interpreter);
}

bool IsBoundMethod(lua_State* lua, int index) {
    const lua_CFunction function = lua_tocfunction(lua, index);
    if (function != Guarded<MethodCaller> && !IsNumbersMethod(function)) return false;
    lua_getupvalue(lua, index, 1);
    const bool isStatic = static_cast<const CallSite*>(lua_touserdata(lua, -1))->member.isStatic;
    lua_pop(lua, 1);
    return !isStatic;
}

int CallMethod(Interpreter& interpreter, lua_State* lua, const Member& method) {
    return Call(CallSite(interpreter, method), lua);
}

void AssignMember(const Member& member, const Value& self, const Value& value) {
    if (!member.setter || member.Has(ReadOnly)) throw Error(Format("{0} is read-only", FullName(member)));
    const Slot& slot = *member.setter.parameters[0];
    if (slot.fit(value) == Fit::None) {
        throw Error(
            Format("invalid value for {0}: {1} expected, got {2}", FullName(member), slot.Name(), value.KindName()));
    }
    member.Set(member.isStatic ? kNoObject : self, value);
}

}  // namespace noxa
