/*
 * Keeps the launcher's language in the preferences under a single key, and writes and saves them
 * only when the code differs.
 */
#include "resources/base/loader_settings.h"

#include "engine/os/preferences.h"
#include "resources/base/path_sets.h"

namespace noxa {

std::string LoaderSettings::LangsCode() { return Preferences::GetString(GP_Define::LangsCodeId); }

void LoaderSettings::SetLangsCode(const std::string& code) {
    if (code == LangsCode()) return;
    Preferences::SetString(GP_Define::LangsCodeId, code);
    Preferences::Save();
}

}  // namespace noxa
