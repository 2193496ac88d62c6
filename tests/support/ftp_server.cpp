#include "support/ftp_server.h"

#include "engine/core/error.h"
#include "engine/os/paths.h"
#include "support/programs.h"

namespace noxa::test {

FtpServer::FtpServer(const std::string& password, const std::string& user)
    : m_Process(Supervised({"/usr/bin/python3", SourcePath("tests/support/ftp_server.py"), files.Path(), user, password})),
      m_Port(m_Process.ReadLine(kProgramTimeout).value_or("")) {
    if (m_Port.empty()) throw Error("The FTP server did not start: " + m_Process.Wait(kProgramTimeout).errors);
}

std::string FtpServer::Url(std::string_view path) const {
    return JoinPath("ftp://127.0.0.1:" + m_Port, path);
}

}  // namespace noxa::test
