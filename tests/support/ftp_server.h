#pragma once

#include <string>

#include "support/folders.h"
#include "support/programs.h"

namespace noxa::test {

/// A real FTP server on loopback, which lets one account read and write `files`. It checks the password, that of
/// "anonymous" too.
class FtpServer {
public:
    explicit FtpServer(const std::string& password, const std::string& user = "anonymous");

    /// Without a path, it does not end in "/".
    std::string Url(std::string_view path = {}) const;

    TempFolder files;

private:
    PythonServer m_Server;
};

}  // namespace noxa::test
