/*
 * Answers questions about the machine and the installed application from a named setting first,
 * and from the system if that is not set. The code keeps nothing between calls; the helpers at the
 * top put the questions to the kernel, the locale variables and SDL. The fallback is usually an
 * argument of the settings call, so it is worked out even when the setting decides.
 * `UniqueIdentifier` and `BatteryLevel` look with `Find` first and spare that query.
 */
#include "engine/os/device.h"

#include <SDL_power.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/hash.h"
#include "engine/core/text.h"
#include "engine/os/environment.h"
#include "engine/os/files.h"
#include "engine/os/paths.h"
#include "engine/os/settings.h"

namespace noxa {

namespace {

utsname Kernel() {
    // Zeroed, so that the names are empty strings if `uname` fails.
    utsname names{};
    uname(&names);
    return names;
}

// Follows the precedence that POSIX gives these variables. One that is set but empty counts as
// unset.
std::string SystemLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* locale = std::getenv(variable); locale && *locale) return locale;
    }
    return "C";
}

float SystemBatteryLevel() {
    // Stays -1 when SDL cannot tell. That has to be tested before the division, which would turn
    // it into -0.01.
    int percent = -1;
    SDL_GetPowerInfo(nullptr, &percent);
    return percent < 0 ? -1 : percent / 100.f;
}

}  // namespace

std::string Device::UniqueIdentifier() {
    if (auto given = Settings::Find("DeviceId")) return *given;
    // Hashed with the application's name, since the machine's own id is not for sending to servers.
    constexpr const char* kMachineId = "/etc/machine-id";
    const std::string machine = FileExists(kMachineId) ? ReadTextFile(kMachineId) : "";
    // Without a machine id the host name stands in, and the identifier then changes when the host
    // is renamed.
    return StableHash128(ApplicationIdentifier() + (machine.empty() ? Kernel().nodename : machine));
}

std::string Device::Name() {
    return Settings::Text("DeviceName", Kernel().nodename);
}

std::string Device::Model() {
    return Settings::Text("DeviceModel", Format("Desktop ({0})", Kernel().machine));
}

std::string Device::OperatingSystem() {
    const utsname kernel = Kernel();
    return Settings::Text("DeviceSystem", Format("{0} {1}", kernel.sysname, kernel.release));
}

SystemLanguage Device::Language() {
    using enum SystemLanguage;
    // The first match counts.
    static constexpr std::pair<std::string_view, SystemLanguage> kLocales[] = {
        {"zh_tw_", ChineseTraditional}, {"zh_hk_", ChineseTraditional}, {"zh_mo_", ChineseTraditional},
        {"zh_hant_", ChineseTraditional}, {"zh_", ChineseSimplified}, {"en_", English}, {"c_", English},
        {"ja_", Japanese}, {"ko_", Korean}, {"th_", Thai}, {"vi_", Vietnamese}};

    // The added "_" lets a bare language meet a prefix: "ja" becomes "ja_". "zh-Hant-TW" becomes
    // "zh_hant_tw_" and meets "zh_hant_" before the general "zh_", while "C.UTF-8" counts as
    // English through "c_".
    std::string locale = text::ToLower(Settings::Text("DeviceLanguage", SystemLocale())) + "_";
    std::ranges::replace_if(locale, [](char letter) { return letter == '-' || letter == '.'; }, '_');
    for (const auto& [prefix, language] : kLocales) {
        if (locale.starts_with(prefix)) return language;
    }
    return Other;
}

int Device::ProcessorCount() {
    // The system may answer 0 for "unknown". The lower bound covers that and a setting below 1.
    return std::max(1, Settings::Integer("DeviceProcessors", static_cast<int>(std::thread::hardware_concurrency())));
}

bool Device::Is64Bit() {
    return Settings::Integer("DeviceWordSize", sizeof(void*) * 8) == 64;
}

int Device::MemoryMegabytes() {
    // Shifted from bytes to megabytes before the cast, since an int cannot hold the bytes: 4194304
    // pages of 4096 bytes give 16384.
    return Settings::Integer("DeviceMemoryMB", static_cast<int>(sysconf(_SC_PHYS_PAGES) * sysconf(_SC_PAGESIZE) >> 20));
}

float Device::BatteryLevel() {
    return Settings::Find("DeviceBattery") ? Settings::Number("DeviceBattery", -1) : SystemBatteryLevel();
}

int64_t Device::FreeStorageBytes() {
    // The home folder may not have been made yet, so its nearest existing ancestor is measured.
    // The path must be absolute for the climb to end, at the root at the latest.
    std::filesystem::path folder = AbsolutePath(Environment::Get().homeFolder);
    while (!FolderExists(folder)) folder = folder.parent_path();
    return Settings::Integer64("DeviceFreeBytes", static_cast<int64_t>(std::filesystem::space(folder).available));
}

Reachability Device::Network() {
    const std::string network = Settings::Text("DeviceNetwork", "local");
    if (network == "local") return Reachability::Local;
    if (network == "carrier") return Reachability::Carrier;
    if (network == "none") return Reachability::None;
    throw Error(Format("The setting DeviceNetwork must be none, carrier or local, not \"{0}\"", network));
}

std::string Device::ApplicationIdentifier() {
    return Settings::Text("AppIdentifier", "com.noxa.game");
}

std::string Device::ApplicationArchive() {
    return JoinPath(Environment::Get().packageFolder, Settings::Text("AppArchive", "package.zip"));
}

}  // namespace noxa
