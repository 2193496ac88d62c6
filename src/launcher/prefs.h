#pragma once

#include <string>
#include <string_view>

namespace noxa {

/// The launcher's preferences. A write that changes a value is saved at once, because each of them records that a
/// step need not be repeated.
struct GP_Prefs {
    /// The two integer keys of a partial build; 1 once that part of the content is on the device.
    static constexpr std::string_view kBaseResDone = "BaseResDone";
    static constexpr std::string_view kAllResDone = "AllResDone";

    static std::string GetString(std::string_view key);
    static void SetString(std::string_view key, std::string_view value);
    static bool IsDone(std::string_view key);
    static void SetDone(std::string_view key, bool done);

    /// The installed versions; empty until the package has been released.
    static std::string AppVersion() { return GetString("AppVersion"); }
    static std::string ResVersion() { return GetString("ResVersion"); }
    static void SetAppVersion(std::string_view version) { SetString("AppVersion", version); }
    static void SetResVersion(std::string_view version) { SetString("ResVersion", version); }

    /// A tester follows the server to any version, a lower one and its "AlphaVersion" included.
    static bool AlphaTest() { return GetString("ALPHA_TEST") == "true"; }
    static void SetAlphaTest(bool on) { SetString("ALPHA_TEST", on ? "true" : "false"); }
};

}  // namespace noxa
