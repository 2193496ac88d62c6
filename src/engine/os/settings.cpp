#include "engine/os/settings.h"

#include <mutex>

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/ordered_map.h"
#include "engine/core/service.h"
#include "engine/core/text.h"

namespace noxa {

namespace {

struct SettingTable {
    std::mutex mutex;
    TextMap<std::string> values;
};

std::optional<bool> ParseFlag(std::string_view value) {
    if (value == "1" || text::EqualsIgnoringCase(value, "true")) return true;
    if (value == "0" || text::EqualsIgnoringCase(value, "false")) return false;
    return std::nullopt;
}

template <class T>
T Parsed(std::string_view key, T fallback, std::optional<T> (*parse)(std::string_view), std::string_view wanted) {
    const auto value = Settings::Find(key);
    if (!value) return fallback;
    if (const auto parsed = parse(*value)) return *parsed;
    throw Error(Format("The setting {0} must be {1}, not \"{2}\"", key, wanted, *value));
}

}  // namespace

std::optional<std::string> Settings::Find(std::string_view key) {
    auto& table = Service<SettingTable>();
    const std::lock_guard lock(table.mutex);
    const auto found = table.values.find(key);
    return found == table.values.end() ? std::nullopt : std::optional(found->second);
}

std::string Settings::Text(std::string_view key, std::string_view fallback) {
    return Find(key).value_or(std::string(fallback));
}

int Settings::Integer(std::string_view key, int fallback) {
    return Parsed(key, fallback, text::ParseInt, "a whole number");
}

int64_t Settings::Integer64(std::string_view key, int64_t fallback) {
    return Parsed(key, fallback, text::ParseInt64, "a whole number");
}

float Settings::Number(std::string_view key, float fallback) {
    return Parsed(key, fallback, text::ParseFloat, "a number");
}

bool Settings::Flag(std::string_view key, bool fallback) {
    return Parsed(key, fallback, ParseFlag, "true or false");
}

void Settings::Set(std::string_view key, std::string value) {
    auto& table = Service<SettingTable>();
    const std::lock_guard lock(table.mutex);
    table.values.insert_or_assign(std::string(key), std::move(value));
}

void Settings::Load(const Json& object) {
    for (const auto& [key, value] : object.GetMembers()) Set(key, value.IsString() ? value.AsString() : value.Dump());
}

}  // namespace noxa
