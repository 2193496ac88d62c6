#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace noxa {

/// A JSON value whose objects keep their members in order.
class Json {
public:
    enum class Kind : uint8_t { Null, Bool, Integer, Number, String, Array, Object };
    using Array = std::vector<Json>;
    using Members = std::vector<std::pair<std::string, Json>>;

    /// Throws `Error` with the line and column of a fault, and for nesting too deep to be honest.
    static Json Parse(std::string_view text);
    static Json MakeArray(Array items = {});
    static Json MakeObject(Members members = {});

    Json();
    Json(bool flag);
    Json(double number);
    /// Prints as the float does (0.1, not 0.10000000149).
    Json(float number);
    Json(std::string text);
    Json(std::string_view text) : Json(std::string(text)) {}
    Json(const char* text) : Json(std::string(text)) {}
    template <std::integral T>
    Json(T number) : Json() {
        m_Kind = Kind::Integer;
        m_Integer = static_cast<int64_t>(number);
        m_Number = static_cast<double>(number);
    }
    Json(const Json&);
    Json(Json&&) noexcept;
    Json& operator=(Json) noexcept;
    ~Json();

    Kind GetKind() const { return m_Kind; }
    bool IsNull() const { return m_Kind == Kind::Null; }
    bool IsBool() const { return m_Kind == Kind::Bool; }
    bool IsNumber() const { return m_Kind == Kind::Integer || m_Kind == Kind::Number; }
    bool IsString() const { return m_Kind == Kind::String; }
    bool IsArray() const { return m_Kind == Kind::Array; }
    bool IsObject() const { return m_Kind == Kind::Object; }

    /// Each of these throws `Error` for a value of another kind.
    bool AsBool() const;
    int64_t AsInteger() const;
    double AsNumber() const;
    float AsFloat() const { return static_cast<float>(AsNumber()); }
    const std::string& AsString() const;
    const Array& Items() const;
    const Members& GetMembers() const;

    /// A member of an object; none if it is absent or this is no object.
    const Json* Find(std::string_view key) const;
    /// A member of an object, or null.
    const Json& operator[](std::string_view key) const;
    /// Null becomes an object or an array on first use.
    Json& Set(std::string_view key, Json value);
    Json& Add(Json item);

    /// Compact, or indented by so many spaces a level.
    std::string Dump(int indent = 0) const;

private:
    friend class JsonParser;

    void Expect(Kind kind) const;

    Kind m_Kind = Kind::Null;
    int64_t m_Integer = 0;  // With m_Number's sign this covers unsigned 64-bit values too.
    double m_Number = 0;
    std::string m_Text;
    Array m_Items;
    Members m_Members;
};

}  // namespace noxa
