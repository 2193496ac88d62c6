#pragma once

#include <string>
#include <vector>

#include "engine/core/service.h"

namespace noxa {

/// The platform that the client behaves as, whatever it runs on.
enum class Platform { Windows = 2, IPhone = 8, Android = 11, Other = 13 };

/// Where the client runs. Filled in before the first frame, and only read after that.
struct Environment {
    static Environment& Get() { return Service<Environment>(); }

    /// Folders are absolute, with no "/" at the end.
    std::string DataFolder() const { return homeFolder + "/data"; }
    std::string CacheFolder() const { return homeFolder + "/cache"; }
    std::string PreferencesFile() const { return homeFolder + "/prefs.json"; }

    bool IsMobile() const { return platform == Platform::Android || platform == Platform::IPhone; }

    std::string packageFolder;  ///< The installed package; read-only.
    std::string homeFolder;     ///< Everything that the client writes.
    Platform platform = Platform::Android;
    bool isEditor = false;  ///< Only a test sets it.
    std::vector<std::string> commandLine;
};

}  // namespace noxa
