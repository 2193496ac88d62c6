/*
 * Gives tests a temporary folder that lives as long as its object, and finds programs and sources
 * from the place of the running executable.
 */
#include "support/folders.h"

#include <cstdlib>
#include <fstream>

#include "engine/core/error.h"
#include "engine/os/files.h"

namespace noxa::test {

namespace fs = std::filesystem;

TempFolder::TempFolder() : m_Path(fs::temp_directory_path() / "noxa-XXXXXX") {
    // Replaces the X characters in m_Path itself, so the member then holds the real name.
    if (!mkdtemp(m_Path.data())) throw Error("Cannot make " + m_Path);
    // Peers such as nginx read it as another user.
    fs::permissions(m_Path, fs::perms(0755));
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The overload with an error code does not throw, which a destructor must not do.
    fs::remove_all(m_Path, ignored);
}

std::string TempFolder::Write(std::string_view relative, std::string_view content) const {
    const fs::path path = *this / relative;
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the content is written before
    // the path is returned.
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

std::string TempFolder::Read(std::string_view relative) const {
    return std::string(AsText(ReadFile(*this / relative)));
}

bool TempFolder::Has(std::string_view relative) const {
    return fs::exists(*this / relative);
}

std::string ProgramPath(std::string_view name) {
    return fs::canonical("/proc/self/exe").parent_path() / name;
}

std::string SourcePath(std::string_view relative) {
    // Programs lie in build/<preset>/bin.
    return (fs::path(ProgramPath("../../..")) / relative).lexically_normal();
}

}  // namespace noxa::test
