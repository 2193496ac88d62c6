#pragma once

#include <string>
#include <string_view>

namespace noxa {

/// The player's small values by key, kept in `Environment::PreferencesFile()`. Any thread may use them.
///
/// A key holds an integer or a text; asked for as the other kind, it gives the fallback. Changes reach the file on
/// `Save` and when the application ends. A damaged file is reported and set aside as "prefs.json.damaged".
class Preferences {
public:
    static bool Has(std::string_view key);
    static int GetInt(std::string_view key, int fallback = 0);
    static std::string GetString(std::string_view key, std::string_view fallback = {});

    static void SetInt(std::string_view key, int value);
    static void SetString(std::string_view key, std::string_view value);
    static void Delete(std::string_view key);

    /// Writes the file if anything changed. Throws `Error` if it cannot, and keeps the changes for the next time.
    static void Save();
};

}  // namespace noxa
