#pragma once

#include <string>
#include <string_view>

namespace noxa::test {

/// A new folder that is removed with its content.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_Path; }
    std::string operator/(std::string_view relative) const { return m_Path + "/" + std::string(relative); }

    /// Makes the folders on the way, and returns the file's path.
    std::string Write(std::string_view relative, std::string_view content) const;
    std::string Read(std::string_view relative) const;
    bool Has(std::string_view relative) const;

private:
    std::string m_Path;
};

/// A path in the checkout, such as "sample/resources".
std::string SourcePath(std::string_view relative);
/// The path of a program that was built with the tests, such as "noxa".
std::string ProgramPath(std::string_view name);

}  // namespace noxa::test
