#include "platform/devtools/sample_json.h"

#include "engine/core/format.h"
#include "engine/core/text.h"

namespace noxa {

namespace {

std::string Quoted(std::string_view words) {
    constexpr std::u32string_view kSpecial = U"\b\t\n\f\r\"\\";
    constexpr std::string_view kLetters = "btnfr\"\\";
    std::string result = "\"";
    const auto escape = [&](uint32_t unit) { result += Format("\\u{0:X4}", unit); };
    for (const char32_t character : text::Decode(words)) {
        if (const size_t special = kSpecial.find(character); special != kSpecial.npos) {
            result += {'\\', kLetters[special]};
        } else if (character > 0xFFFF) {
            escape(0xD800 + ((character - 0x10000) >> 10));
            escape(0xDC00 + (character & 0x3FF));
        } else if (character < 32 || character >= 127) {
            escape(character);
        } else {
            result += static_cast<char>(character);
        }
    }
    return result + '"';
}

}  // namespace

std::string ToSampleJson(const Json& value) {
    std::vector<std::string> parts;
    if (value.IsArray()) {
        for (const Json& item : value.Items()) parts.push_back(ToSampleJson(item));
        return Format("[{0}]", text::Join(parts, ","));
    }
    if (value.IsObject()) {
        for (const auto& [key, member] : value.GetMembers()) parts.push_back(Quoted(key) + ":" + ToSampleJson(member));
        return Format("{{{0}}}", text::Join(parts, ","));
    }
    return value.IsString() ? Quoted(value.AsString()) : value.Dump();
}

}  // namespace noxa
