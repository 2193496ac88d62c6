#include "launcher/prefs.h"

#include "engine/os/preferences.h"

namespace noxa {

std::string GP_Prefs::GetString(std::string_view key) { return Preferences::GetString(key); }

void GP_Prefs::SetString(std::string_view key, std::string_view value) {
    if (GetString(key) == value) return;
    Preferences::SetString(key, value);
    Preferences::Save();
}

bool GP_Prefs::IsDone(std::string_view key) { return Preferences::GetInt(key) == 1; }

void GP_Prefs::SetDone(std::string_view key, bool done) {
    Preferences::SetInt(key, done ? 1 : 0);
    Preferences::Save();
}

}  // namespace noxa
