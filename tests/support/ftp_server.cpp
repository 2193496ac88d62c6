/*
 * Runs the Python FTP script on a temporary folder with the given account, and builds addresses
 * from the port that the script reported.
 */
#include "support/ftp_server.h"

#include "engine/core/format.h"
#include "engine/os/paths.h"

namespace noxa::test {

// The folder is declared before the server, so it exists when the script starts and is removed
// only after the script's process object has gone.
FtpServer::FtpServer(const std::string& password, const std::string& user)
    : m_Server({SourcePath("tests/support/ftp_server.py"), files.Path(), user, password}) {}

std::string FtpServer::Url(std::string_view path) const {
    return JoinPath(Format("ftp://127.0.0.1:{0}", m_Server.Port()), path);
}

}  // namespace noxa::test
