#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/os/child_process.h"
#include "support/folders.h"

namespace noxa::test {

/// A real web server on loopback, with ranges, HEAD, Last-Modified and TLS.
class Nginx {
public:
    struct Request {
        std::string method;
        std::string path;   ///< From its leading "/", without the query.
        std::string range;  ///< The Range header; empty without one.
        int status = 0;
        int connection = 0;  ///< The same number means the same connection.
    };

    /// Serves `root`, or `files` if that is empty. `directives` go into the server's block.
    explicit Nginx(const std::string& root = {}, const std::string& directives = {});
    ~Nginx();

    /// Without a path, these end in "/".
    std::string Url(std::string_view path = {}) const;
    std::string SecureUrl(std::string_view path = {}) const;
    /// Self-signed, for 127.0.0.1: the client accepts it once the setting "TrustedCertificates" names this file.
    std::string Certificate() const { return m_Work / "certificate.pem"; }

    /// The requests that it has answered, in order.
    std::vector<Request> Requests() const;

    TempFolder files;

private:
    void MakeCertificate() const;
    /// Returns once the server has finished with what came before.
    void Synchronise() const;

    TempFolder m_Work;
    int m_Port = 0;
    int m_SecurePort = 0;
    std::optional<ChildProcess> m_Process;
};

}  // namespace noxa::test
