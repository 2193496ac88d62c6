#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/os/file_stream.h"

namespace noxa {

/// One named log. Any thread may write a line; lines are queued, and reach the file with the frame's `Flush`.
///
/// A level has two digits: how many of info, warning and error, counted in that order, go to the file (tens) and to
/// the engine log (ones). So 23 keeps errors out of the file.
class GP_LogFile {
public:
    static constexpr int MaxLevel = 3;
    static constexpr const char* LogFileVersion = "1.0.0";

    /// The log folder of this process, with a "/" at the end. It is made at first use.
    static const std::string& OutPutFolder();
    /// The open log of that name, whose level stays as it is, or else a new one.
    static std::shared_ptr<GP_LogFile> Create(const std::string& name, int level);
    static void Close(const std::shared_ptr<GP_LogFile>& log);
    /// Flushes every open log.
    static void OnUpdate();
    /// Whether an open log writes to the file of that name.
    static bool IsInUse(std::string_view fileName);
    /// "Main", the name that the calling thread was given, or its number.
    static std::string GetThreadName();

    /// Replaces the file, and writes its two header lines.
    GP_LogFile(std::string name, const std::string& path, int level);
    ~GP_LogFile() { Dispose(); }

    void SetLogLevel(int level) { m_Level = level; }
    void L(std::string_view text) { Write(0, text); }
    void W(std::string_view text) { Write(1, text); }
    void E(std::string_view text) { Write(2, text); }

    void Flush();
    /// Writes what is queued and closes the file. Later lines are dropped.
    void Dispose();

private:
    void Write(int severity, std::string_view text);

    std::string m_FileName;
    std::atomic<int> m_Level;
    std::optional<FileStream> m_File;  // Main thread only.
    std::mutex m_Mutex;
    std::string m_CachedLogs;
    std::atomic<bool> m_Closed = false;
};

}  // namespace noxa
