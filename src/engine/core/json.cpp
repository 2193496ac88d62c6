/*
 * Turns JSON text into `Json` values, gives checked access to them and writes them out again, with
 * nlohmann's library doing the reading and printing. On the way in, the parser's events build the
 * tree on a stack of open containers, and each finished value passes through `Put` into the
 * innermost one. On the way out, `Dump` copies the tree into the library's ordered type first. The
 * typed getters go through `Expect`, which throws when the kind does not fit.
 */
#include "engine/core/json.h"

#include <nlohmann/json.hpp>

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/ordered_map.h"
#include "engine/core/text.h"

namespace noxa {

/// Builds a `Json` from the parser's events.
class JsonParser final : public nlohmann::json_sax<nlohmann::json> {
public:
    bool null() override { return Put({}); }
    bool boolean(bool flag) override { return Put(flag); }
    bool number_integer(number_integer_t number) override { return Put(number); }
    bool number_unsigned(number_unsigned_t number) override { return Put(number); }
    bool number_float(number_float_t number, const string_t&) override { return Put(number); }
    bool string(string_t& text) override { return Put(std::move(text)); }
    // JSON text has no binary values, so this event does not arise from `Json::Parse`.
    bool binary(binary_t&) override { return false; }
    bool start_object(size_t) override { return Open(Json::MakeObject()); }
    bool start_array(size_t) override { return Open(Json::MakeArray()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    /// A key that is given twice keeps its first place and its last value.
    bool key(string_t& name) override {
        // `places` maps each name to its index in `m_Members`, which spares a scan of the members
        // for every key. For {"a":1,"b":2,"a":3} the second "a" finds index 0 again, so `Put`
        // writes 3 over the 1 and "b" stays at index 1.
        Level& level = m_Open.back();
        const auto [place, added] = level.places.try_emplace(name, level.value.m_Members.size());
        if (added) level.value.m_Members.emplace_back(std::move(name), Json());
        level.current = place->second;
        return true;
    }

    bool parse_error(size_t, const std::string&, const nlohmann::detail::exception& error) override {
        // Cuts off the library's bracketed tag, which ends at the first space. Without a space
        // `find` gives `npos`, and adding 1 wraps to 0, which keeps the whole message.
        const std::string_view message = error.what();
        throw Error(Format("Bad JSON: {0}", message.substr(message.find(' ') + 1)));
    }

    Json result;

private:
    // The 257th container inside one another is refused. This also bounds the recursion of
    // `ToLibrary` and of the destructor for parsed values.
    static constexpr size_t kMaxDepth = 256;

    // A container that is still open. `places` and `current` serve objects only; `current` is the
    // member that the next value belongs to.
    struct Level {
        Json value;
        TextMap<size_t> places;
        size_t current = 0;
    };

    bool Open(Json container) {
        if (m_Open.size() == kMaxDepth) throw Error("Bad JSON: it is nested too deeply");
        m_Open.push_back({std::move(container), {}, 0});
        return true;
    }
    bool Close() {
        // The level must go before `Put` runs, so that the value lands in the parent, or in
        // `result` when it was the outermost.
        Json value = std::move(m_Open.back().value);
        m_Open.pop_back();
        return Put(std::move(value));
    }
    bool Put(Json value) {
        if (m_Open.empty()) {
            result = std::move(value);
        } else if (Level& level = m_Open.back(); level.value.IsArray()) {
            level.value.Add(std::move(value));
        } else {
            // `key` has run before each member's value and left a null at this index to be
            // overwritten.
            level.value.m_Members[level.current].second = std::move(value);
        }
        return true;
    }

    std::vector<Level> m_Open;
};

namespace {

nlohmann::ordered_json ToLibrary(const Json& json) {
    switch (json.GetKind()) {
        case Json::Kind::Null: return nullptr;
        case Json::Kind::Bool: return json.AsBool();
        case Json::Kind::Integer:
            // An unsigned value above the signed range has wrapped in `m_Integer`, but `m_Number`
            // keeps its true sign. 18446744073709551615 is held as -1 and about 1.8e19; being
            // positive, it is cast back to the full unsigned value.
            if (json.AsNumber() > 0) return static_cast<uint64_t>(json.AsInteger());
            return json.AsInteger();
        case Json::Kind::Number: return json.AsNumber();
        case Json::Kind::String: return json.AsString();
        case Json::Kind::Array: {
            nlohmann::ordered_json::array_t items;
            for (const Json& item : json.Items()) items.push_back(ToLibrary(item));
            return items;
        }
        case Json::Kind::Object: break;
    }
    nlohmann::ordered_json::object_t members;
    for (const auto& [key, value] : json.GetMembers()) members.emplace_back(key, ToLibrary(value));
    return members;
}

}  // namespace

Json::Json() = default;
Json::Json(bool flag) : m_Kind(Kind::Bool), m_Integer(flag) {}
Json::Json(double number) : m_Kind(Kind::Number), m_Number(number) {}
Json::Json(float number) : Json(text::ParseDouble(ToText(number)).value_or(number)) {}
Json::Json(std::string text) : m_Kind(Kind::String), m_Text(std::move(text)) {}
Json::Json(const Json&) = default;
Json::Json(Json&&) noexcept = default;
Json::~Json() = default;

// `other` is a value of its own before anything is destroyed, so assigning a part of this very
// tree, as in `json = json["a"]`, works. The move constructor cannot throw, so no half-made object
// is left between the two steps.
Json& Json::operator=(Json other) noexcept {
    std::destroy_at(this);
    return *std::construct_at(this, std::move(other));
}

Json Json::Parse(std::string_view text) {
    JsonParser parser;
    nlohmann::json::sax_parse(text, &parser);
    return std::move(parser.result);
}

Json Json::MakeArray(Array items) {
    Json json;
    json.m_Kind = Kind::Array;
    json.m_Items = std::move(items);
    return json;
}

Json Json::MakeObject(Members members) {
    Json json;
    json.m_Kind = Kind::Object;
    json.m_Members = std::move(members);
    return json;
}

void Json::Expect(Kind kind) const {
    // Indexed by `Kind`, so the names must keep the order of that enum.
    constexpr const char* kNames[] = {"null", "a flag", "a whole number", "a number", "a text", "an array", "an object"};
    if (m_Kind == kind) return;
    throw Error(Format("expected {0}, found {1}", kNames[static_cast<int>(kind)], kNames[static_cast<int>(m_Kind)]));
}

bool Json::AsBool() const {
    Expect(Kind::Bool);
    return m_Integer != 0;
}

int64_t Json::AsInteger() const {
    // A whole `Number` passes as an integer: 3.0 gives 3, while 3.5 falls through to `Expect` and
    // throws. The bound lies just under 2^63, about 9.22e18, so the cast cannot overflow; NaN and
    // infinity fail the test too.
    if (m_Kind == Kind::Number && std::abs(m_Number) < 9e18 && m_Number == std::trunc(m_Number)) {
        return static_cast<int64_t>(m_Number);
    }
    Expect(Kind::Integer);
    return m_Integer;
}

double Json::AsNumber() const {
    // Both number kinds fill `m_Number`, though an integer beyond 2^53 may be rounded there.
    if (!IsNumber()) Expect(Kind::Number);
    return m_Number;
}

const std::string& Json::AsString() const {
    Expect(Kind::String);
    return m_Text;
}

const Json::Array& Json::Items() const {
    Expect(Kind::Array);
    return m_Items;
}

const Json::Members& Json::GetMembers() const {
    Expect(Kind::Object);
    return m_Members;
}

const Json* Json::Find(std::string_view key) const {
    // Other kinds have no members, so the search simply finds nothing. The pointer is good only
    // until the members change.
    const auto found = std::ranges::find(m_Members, key, &Members::value_type::first);
    return found == m_Members.end() ? nullptr : &found->second;
}

const Json& Json::operator[](std::string_view key) const {
    // One shared null that lives on, so the reference stays valid and lookups such as
    // `json["a"]["b"]` can be chained through absent members.
    static const Json null;
    const Json* found = Find(key);
    return found ? *found : null;
}

Json& Json::Set(std::string_view key, Json value) {
    if (IsNull()) m_Kind = Kind::Object;
    Expect(Kind::Object);
    if (const Json* found = Find(key)) {
        // `Find` is const, but this object is not, so the cast is sound. Replacing in place keeps
        // the member's position.
        const_cast<Json&>(*found) = std::move(value);
    } else {
        m_Members.emplace_back(key, std::move(value));
    }
    return *this;
}

Json& Json::Add(Json item) {
    if (IsNull()) m_Kind = Kind::Array;
    Expect(Kind::Array);
    m_Items.push_back(std::move(item));
    return *this;
}

std::string Json::Dump(int indent) const {
    // The library takes -1 for compact output, whereas 0 would still break lines. With `replace`,
    // invalid UTF-8 becomes a replacement character instead of an exception.
    return ToLibrary(*this).dump(indent > 0 ? indent : -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace noxa
