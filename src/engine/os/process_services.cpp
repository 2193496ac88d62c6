#include "engine/os/process_services.h"

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/hash.h"
#include "engine/os/file_stream.h"
#include "engine/os/files.h"
#include "engine/os/this_process.h"

namespace noxa {

namespace {

std::string DigestOf(const std::string& path) {
    Md5 hash;
    FileStream(path, FileStream::Mode::Read).ReadBlocks([&](ByteSpan block) { hash.Add(block); });
    return ToHex(hash.Finish());
}

}  // namespace

ProcessInfo ProcessInfo::Current() {
    const std::filesystem::path executable = this_process::ExecutablePath();
    return {this_process::Id(), executable.stem(), executable};
}

std::vector<ProcessInfo> ProcessServices::Named(std::string_view name) const {
    std::vector<ProcessInfo> named = m_Processes;
    std::erase_if(named, [&](const ProcessInfo& process) { return process.name != name; });
    return named;
}

void ProcessServices::Terminate(int id) {
    if (std::erase_if(m_Processes, [&](const ProcessInfo& process) { return process.id == id; }) == 0) {
        throw Error(Format("There is no process {0}", id));
    }
    m_Terminated.push_back(id);
}

bool ProcessServices::VerifySignature(const std::string& path) const {
    return FileExists(path) && m_SignedDigests.contains(DigestOf(path));
}

void ProcessServices::Sign(const std::string& path) {
    m_SignedDigests.insert(DigestOf(path));
}

}  // namespace noxa
