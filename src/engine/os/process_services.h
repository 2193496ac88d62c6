#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/service.h"

namespace noxa {

struct ProcessInfo {
    int id = 0;
    std::string name;
    std::string executable;

    static ProcessInfo Current();
    bool operator==(const ProcessInfo&) const = default;
};

/// The process list and the code signatures of Windows, as the desktop build has them: the list holds this process
/// and those that it was told of, and no real process is ever ended. Main thread only.
class ProcessServices {
public:
    static ProcessServices& Get() { return Service<ProcessServices>(); }

    std::vector<ProcessInfo> Named(std::string_view name) const;
    /// Throws `Error` if there is no such process.
    void Terminate(int id);
    /// Whether the file's content is one that the publisher has signed.
    bool VerifySignature(const std::string& path) const;

    /// What the stand-in is told, and what it was asked.
    void AddProcess(ProcessInfo process) { m_Processes.push_back(std::move(process)); }
    void Sign(const std::string& path);
    const std::vector<int>& Terminated() const { return m_Terminated; }

private:
    std::vector<ProcessInfo> m_Processes{ProcessInfo::Current()};
    std::vector<int> m_Terminated;
    std::set<std::string> m_SignedDigests;
};

}  // namespace noxa
