#pragma once

#include <cstdint>
#include <string>

namespace noxa {

enum class Reachability { None, Carrier, Local };
enum class SystemLanguage { English, Japanese, Korean, Thai, Vietnamese, ChineseSimplified, ChineseTraditional, Other };

/// Facts about the device and the installed application. Each is read from the setting named beside it whenever it
/// is asked for, and from this machine if that is not set. Any thread may ask.
class Device {
public:
    static std::string UniqueIdentifier();  ///< "DeviceId"; 32 hexadecimal digits that stay from run to run.
    static std::string Name();              ///< "DeviceName"
    static std::string Model();             ///< "DeviceModel"
    static std::string OperatingSystem();   ///< "DeviceSystem"
    static SystemLanguage Language();       ///< "DeviceLanguage", a locale name such as "zh_TW".
    static int ProcessorCount();            ///< "DeviceProcessors"
    static bool Is64Bit();                  ///< "DeviceWordSize", 32 or 64.
    static int MemoryMegabytes();           ///< "DeviceMemoryMB"
    static float BatteryLevel();            ///< "DeviceBattery"; 0 to 1, or -1 if there is no telling.
    static int64_t FreeStorageBytes();      ///< "DeviceFreeBytes"; where the home folder lies.
    static Reachability Network();          ///< "DeviceNetwork": "none", "carrier" or "local" (the default).

    static std::string ApplicationIdentifier();  ///< "AppIdentifier"; "com.noxa.game" by default.
    /// "AppArchive": the zip file that a phone installs, relative to the package folder; "package.zip" by default.
    static std::string ApplicationArchive();
};

}  // namespace noxa
