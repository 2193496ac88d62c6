/*
 * Keeps one open log per name in a service that all callers share. `Write` formats a line on the
 * calling thread and queues it under the log's mutex; the frame's `OnUpdate` then writes out the
 * queue of each open log. `Close` ends a log and frees its name, so that a later `Create` starts
 * the file anew.
 */
#include "resources/base/log_file.h"

#include "engine/core/log.h"
#include "engine/core/ordered_map.h"
#include "engine/core/time.h"
#include "engine/os/device.h"
#include "engine/os/this_process.h"
#include "resources/base/patcher_util.h"

namespace noxa {
namespace {

std::string LogRoot() {
    const Environment& environment = Environment::Get();
    return environment.isEditor ? std::filesystem::current_path().string() : environment.DataFolder();
}

struct OpenLogs {
    // The folder is ready by now, as members are initialised before this body runs.
    OpenLogs() { GP_Util::EnsureDirectoryExist(folder); }

    std::string folder = Format("{0}/Logs/{1}/", LogRoot(), this_process::Id());
    OrderedMap<std::string, std::shared_ptr<GP_LogFile>> byName;
};

}  // namespace

const std::string& GP_LogFile::OutPutFolder() { return Service<OpenLogs>().folder; }

std::shared_ptr<GP_LogFile> GP_LogFile::Create(const std::string& name, int level) {
    auto& logs = Service<OpenLogs>().byName;
    if (!logs.contains(name)) {
        logs.try_emplace(name, std::make_shared<GP_LogFile>(name, OutPutFolder() + name + ".log", level));
    }
    return logs[name];
}

void GP_LogFile::Close(const std::shared_ptr<GP_LogFile>& log) {
    if (!log) return;
    log->Dispose();
    // Other holders may keep the object, but it drops their lines from here on.
    Service<OpenLogs>().byName.erase(log->m_FileName);
}

void GP_LogFile::OnUpdate() {
    if (OpenLogs* logs = FindService<OpenLogs>()) {
        for (const auto& [name, log] : logs->byName) log->Flush();
    }
}

bool GP_LogFile::IsInUse(std::string_view fileName) {
    constexpr std::string_view kEnding = ".log";
    // "Launcher.log" is looked up as "Launcher". The ending is tested first, so the subtraction
    // cannot wrap for a shorter name.
    return fileName.ends_with(kEnding) &&
           Service<OpenLogs>().byName.contains(fileName.substr(0, fileName.size() - kEnding.size()));
}

std::string GP_LogFile::GetThreadName() {
    if (MainThread::IsCurrent()) return "Main";
    const std::string& name = this_process::ThreadName();
    return name.empty() ? std::to_string(this_process::ThreadId()) : name;
}

GP_LogFile::GP_LogFile(std::string name, const std::string& path, int level)
    : m_FileName(std::move(name)), m_Level(level), m_File(std::in_place, path, FileStream::Mode::Create) {
    m_File->Write(
        AsBytes(Format("LogFileVersion: {0}\nUniqueIdentifier: {1}\n", LogFileVersion, Device::UniqueIdentifier())));
}

void GP_LogFile::Write(int severity, std::string_view text) {
    static constexpr std::array<LogType, MaxLevel> kTypes{LogType::Log, LogType::Warning, LogType::Error};
    static constexpr std::array<std::string_view, MaxLevel> kTags{"I", "W", "E"};
    if (m_Closed) return;

    // Read once, so that both tests use the same level. With 23, an error (severity 2) reaches the
    // engine log, as 2 < 3, but not the file, as 2 < 2 fails.
    const int level = m_Level;
    if (severity < level % 10) Log::Write({kTypes[severity], Format("{0}: {1}", m_FileName, text), {}});
    if (severity < level / 10) {
        const std::string now = FormatDate(std::chrono::system_clock::now(), "yyyy-MM-dd HH:mm:ss");
        const std::string line = Format("{0}[{1}] {2}: {3}\r\n", now, GetThreadName(), kTags[severity], text);
        const std::lock_guard lock(m_Mutex);
        m_CachedLogs += line;
    }
}

void GP_LogFile::Flush() {
    std::string lines;
    {
        // Writers wait only for this swap, not for the disk.
        const std::lock_guard lock(m_Mutex);
        lines.swap(m_CachedLogs);
    }
    // A full disk must not take the frame down with it.
    if (m_File && !lines.empty()) RunLogged([&] { m_File->Write(AsBytes(lines)); });
}

void GP_LogFile::Dispose() {
    // Set before the last flush, so that later lines are turned away. A second call, as from the
    // destructor after `Close`, finds no file and changes nothing.
    m_Closed = true;
    Flush();
    m_File.reset();
}

}  // namespace noxa
