#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/format.h"
#include "engine/core/routine.h"
#include "engine/core/task.h"
#include "engine/core/time.h"
#include "resources/base/error_data.h"

namespace noxa {

class GP_LogFile;

/// The patcher log, "Launcher.log". Any thread may write to it; nothing is written while it is not open.
///
/// A text without arguments is written as it stands, braces and all; with arguments it is a pattern for `Format`.
class GP_Debug {
public:
    /// Opens the log at level 33.
    static Task<> Initialize();
    /// Writes out what is queued and closes the log.
    static void Uninitialize();
    /// Once a frame: writes the queued lines.
    static void Update();
    /// Null while the log is not open.
    static std::shared_ptr<GP_LogFile> LauncherLog();
    /// A text that is no number changes nothing.
    static void SetLogLevel(std::string_view level);

    template <class... Args>
    static void Log(std::string_view text, const Args&... args) {
        PrintLog(Severity::Info, text, Pack(args...));
    }
    template <class... Args>
    static void LogWarning(std::string_view text, const Args&... args) {
        PrintLog(Severity::Warning, text, Pack(args...));
    }
    template <class... Args>
    static void LogError(std::string_view text, const Args&... args) {
        PrintLog(Severity::Error, text, Pack(args...));
    }
    template <class... Args>
    static void Assert(bool condition, std::string_view text, const Args&... args) {
        if (!condition) LogError(text, args...);
    }

    /// These two write the launcher text of a code.
    template <class... Args>
    static void Log(GP_CODE code, const Args&... args) {
        PrintCode(Severity::Info, code, Pack(args...));
    }
    template <class... Args>
    static void LogError(GP_CODE code, const Args&... args) {
        PrintCode(Severity::Error, code, Pack(args...));
    }
    static void LogError(const GP_IErrorData& error) { LogError(error.GetErrorStr()); }

    /// The error's text is the pattern's {0}.
    static void LogException(std::string_view pattern, const std::exception& error);
    static void LogException(std::string_view pattern, const std::exception_ptr& error);
    static void LogException(const std::exception& error) { LogException("{0}", error); }
    static void LogException(const std::exception_ptr& error) { LogException("{0}", error); }

    static Stopwatch StartStopWatch() { return {}; }
    /// -1 for none.
    static int64_t GetElapsedMilliseconds(const std::optional<Stopwatch>& watch) {
        return watch ? watch->Milliseconds() : -1;
    }

    /// Appends an asset request to the record file, if the setting `RecordBundles` is on. Main thread only.
    static void RecordAssetBundles(std::string_view bundleName, std::string_view assetName);
    /// Empty until `Initialize`.
    static const std::string& AbRecordsPath();
    /// The scene that was loaded last.
    static const std::string& SceneName();

    /// Moves this process's finished log files to the device's folder below an FTP address, one every other frame.
    /// The files in use stay, and so does one whose upload fails.
    static Routine StartUploadLogFiles(std::string uploadUri);

private:
    enum class Severity { Info, Warning, Error };

    template <class... Args>
    static std::array<FormatArg, sizeof...(Args)> Pack(const Args&... args) {
        return {FormatArg(args)...};
    }
    static void PrintLog(Severity severity, std::string_view text, std::span<const FormatArg> args);
    static void PrintCode(Severity severity, GP_CODE code, std::span<const FormatArg> args);
};

}  // namespace noxa
