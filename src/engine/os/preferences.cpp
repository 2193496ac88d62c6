#include "engine/os/preferences.h"

#include <map>
#include <mutex>
#include <utility>
#include <variant>

#include "engine/core/error.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/os/environment.h"
#include "engine/os/files.h"

namespace noxa {

namespace {

using Preference = std::variant<int, std::string>;
using PreferenceMap = std::map<std::string, Preference, std::less<>>;

/// Scripts may store any bytes, and JSON holds only UTF-8, so other texts are kept as {"base64": ...}.
Json ToJson(const Preference& value) {
    if (const int* number = std::get_if<int>(&value)) return *number;
    const std::string& content = std::get<std::string>(value);
    if (text::Encode(text::Decode(content)) == content) return content;
    return Json::MakeObject({{"base64", ToBase64(AsBytes(content))}});
}

Preference FromJson(const Json& json) {
    if (json.IsString()) return json.AsString();
    if (json.IsObject()) {
        if (const auto bytes = FromBase64(json["base64"].AsString())) return std::string(AsText(*bytes));
    } else if (std::in_range<int>(json.AsInteger())) {
        return static_cast<int>(json.AsInteger());
    }
    throw Error("A value is neither a text nor a 32-bit integer");
}

class PreferenceStore {
public:
    PreferenceStore() : m_Path(Environment::Get().PreferencesFile()) {
        if (!FileExists(m_Path)) return;
        try {
            Load();
        } catch (const Error& error) {
            SetAside(error);
        }
    }
    ~PreferenceStore() {
        RunLogged([this] { Save(); }, "Saving the preferences");
    }

    std::optional<Preference> Find(std::string_view key) {
        const std::lock_guard lock(m_Mutex);
        const auto found = m_Values.find(key);
        return found == m_Values.end() ? std::nullopt : std::optional(found->second);
    }

    template <class Edit>
    void Change(Edit edit) {
        const std::lock_guard lock(m_Mutex);
        edit(m_Values);
    }

    void Save() {
        const std::lock_guard lock(m_Mutex);
        if (m_Values == m_Saved) return;
        Json::Members members;
        for (const auto& [key, value] : m_Values) members.emplace_back(key, ToJson(value));
        WriteFileAtomically(m_Path, Json::MakeObject(std::move(members)).Dump(2));
        m_Saved = m_Values;
    }

private:
    void Load() {
        const Json file = Json::Parse(ReadTextFile(m_Path));
        for (const auto& [key, value] : file.GetMembers()) m_Saved[key] = FromJson(value);
        m_Values = m_Saved;
    }

    void SetAside(const Error& fault) {
        m_Saved.clear();
        std::string kept = m_Path + ".damaged";
        for (int number = 2; FileExists(kept); ++number) kept = Format("{0}.damaged{1}", m_Path, number);
        std::filesystem::rename(m_Path, kept);
        Log::Error("The preferences are damaged and were set aside as {0}: {1}", kept, fault.what());
    }

    const std::string m_Path;
    std::mutex m_Mutex;
    PreferenceMap m_Values;
    PreferenceMap m_Saved;  // What the file holds.
};

template <class T>
T GetOr(std::string_view key, T fallback) {
    const auto value = Service<PreferenceStore>().Find(key);
    return value && std::holds_alternative<T>(*value) ? std::get<T>(*value) : fallback;
}

void Store(std::string_view key, Preference value) {
    Service<PreferenceStore>().Change([&](PreferenceMap& values) { values[std::string(key)] = std::move(value); });
}

}  // namespace

bool Preferences::Has(std::string_view key) {
    return Service<PreferenceStore>().Find(key).has_value();
}

int Preferences::GetInt(std::string_view key, int fallback) {
    return GetOr(key, fallback);
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
    return GetOr(key, std::string(fallback));
}

void Preferences::SetInt(std::string_view key, int value) {
    Store(key, value);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Store(key, std::string(value));
}

void Preferences::Delete(std::string_view key) {
    Service<PreferenceStore>().Change([&](PreferenceMap& values) { values.erase(std::string(key)); });
}

void Preferences::Save() {
    Service<PreferenceStore>().Save();
}

}  // namespace noxa
