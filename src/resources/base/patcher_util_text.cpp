#include "resources/base/patcher_util.h"

#include "engine/core/format.h"
#include "engine/core/text.h"
#include "engine/reflect/serializer.h"
#include "resources/base/patcher_log.h"

namespace noxa {
namespace {

constexpr float kKilobyte = 1 << 10;
constexpr float kMegabyte = 1 << 20;
constexpr float kGigabyte = 1 << 30;

bool IsDefault(const Json& value) {
    return value.IsNull() || (value.IsBool() && !value.AsBool()) || (value.IsNumber() && value.AsNumber() == 0);
}

/// Only records lose their default members; the entries of a map are content.
Json WithoutDefaults(const Json& json, const Type* type) {
    const auto typeOf = [](const Slot& slot) { return slot.type ? &slot.type() : nullptr; };
    if (!type) return json;
    if (const ListOps* list = type->GetTraits().list; list && json.IsArray()) {
        Json::Array items;
        for (const Json& item : json.Items()) items.push_back(WithoutDefaults(item, typeOf(*list->element)));
        return Json::MakeArray(std::move(items));
    }
    if (!json.IsObject()) return json;

    const MapOps* map = type->GetTraits().map;
    Json::Members members = json.GetMembers();
    for (auto& [name, value] : members) {
        if (map) {
            value = WithoutDefaults(value, typeOf(*map->element));
        } else if (const Member* member = type->Find(name)) {
            value = WithoutDefaults(value, typeOf(member->GetSlot()));
        }
    }
    return map ? Json::MakeObject(std::move(members)) : GP_Util::JsonRecord(std::move(members));
}

}  // namespace

int GP_Util::CompareVersion(std::string_view first, std::string_view second) {
    const Texts older = text::Split(first, '.');
    const Texts newer = text::Split(second, '.');
    if (older.size() != newer.size()) return static_cast<int>(newer.size()) - static_cast<int>(older.size());
    const auto [a, b] = std::ranges::mismatch(older, newer);
    if (a == older.end()) return 0;
    const int64_t difference = int64_t{text::ParseInt(*b).value_or(0)} - text::ParseInt(*a).value_or(0);
    return static_cast<int>(std::clamp<int64_t>(difference, INT32_MIN, INT32_MAX));
}

std::string GP_Util::FormatSize(int64_t size) {
    if (size < 0x100000) return Format("{0:N2}KB", size / kKilobyte);
    if (size > 0x3FFFFFFF) return Format("{0:N2}GB", size / kGigabyte);
    return Format("{0:N2}MB", size / kMegabyte);
}

std::string GP_Util::FormatSize(int64_t current, int64_t total) {
    if (total < 1024000) return Format("{0:N2}KB/{1:N2}KB", current / kKilobyte, total / kKilobyte);
    if (total > 1048575999) return Format("{0:N2}GB/{1:N2}GB", current / kGigabyte, total / kGigabyte);
    return Format("{0:N2}MB/{1:N2}MB", current / kMegabyte, total / kMegabyte);
}

GP_Util::Texts GP_Util::StringSplit(std::string_view text, char separator) {
    const size_t first = text.find_first_not_of(separator);
    if (first == std::string_view::npos) return {};
    return text::Split(text.substr(first, text.find_last_not_of(separator) - first + 1), separator);
}

std::string GP_Util::GetUrlRoot(std::string_view url) {
    const std::string bare = text::Replace(text::Replace(url, "http://", ""), "https://", "");
    return bare.substr(0, bare.find_first_of(":/"));
}

bool GP_Util::StartsWith(std::string_view text, std::string_view prefix) {
    return !prefix.empty() && text.starts_with(prefix);
}

bool GP_Util::EndsWith(std::string_view text, std::string_view suffix) {
    return !suffix.empty() && text.ends_with(suffix);
}

void GP_Util::ParseCSV(std::string_view content, const std::function<void(int, const Texts&)>& callBack) {
    const int size = static_cast<int>(content.size());
    Texts row;
    int rowIndex = 0;
    int fieldStart = 0;
    bool quoted = false;
    for (int at = 0; at <= size; ++at) {
        const bool atEnd = at == size;
        if (!atEnd && content[at] == '"') quoted = !quoted;
        const bool endsRow = atEnd || (!quoted && (content[at] == '\r' || content[at] == '\n'));
        if (!endsRow && (quoted || content[at] != ',')) continue;

        const bool blankLine = endsRow && row.empty() && at == fieldStart;
        if (!blankLine) row.push_back(ParseSingleField(content, fieldStart, at - 1));
        if (endsRow && !blankLine) callBack(rowIndex++, std::exchange(row, {}));
        fieldStart = at + 1;
    }
}

std::string GP_Util::ParseSingleField(std::string_view content, int start, int end) {
    if (end < start) return {};
    std::string_view field = content.substr(start, end - start + 1);
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"') field = field.substr(1, field.size() - 2);
    return text::Replace(field, "\"\"", "\"");
}

void GP_Util::DecodeJson(std::string_view text, const std::function<void(const Json&)>& read) {
    try {
        const Json json = Json::Parse(text::WithoutByteOrderMark(text));
        if (!json.IsObject()) throw Error("The text is not a JSON object");
        read(json);
    } catch (const std::exception& error) {
        GP_Debug::LogError("Json解析失败！{0}", ErrorText::Of(error).ToString());
        throw;
    }
}

void GP_Util::DecodeJson(std::string_view text, const Value& record) {
    DecodeJson(text, [&](const Json& json) { OverwriteFromJson(json, record); });
}

std::string GP_Util::EncodeJson(const Value& record, bool indented) {
    return WithoutDefaults(ToJson(record), record.GetType()).Dump(indented ? kJsonIndent : 0);
}

Json GP_Util::JsonRecord(Json::Members members) {
    std::erase_if(members, [](const auto& member) { return IsDefault(member.second); });
    return Json::MakeObject(std::move(members));
}

}  // namespace noxa
