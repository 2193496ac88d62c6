/*
 * Runs nginx from a private work folder on two loopback ports, one plain and one with TLS, and
 * learns what it served from its access log. The test process opens the listening sockets and
 * hands them down, so the ports are known before the configuration is written. Synchronise sends a
 * ping that is not logged; it shows that the server is up, and later that the log is complete.
 */
#include "support/nginx.h"

#include <fcntl.h>

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/text.h"
#include "support/loopback.h"
#include "support/programs.h"

namespace noxa::test {

namespace {

// Doubled braces are literal ones for Format; the numbered places take the two ports, the root and
// the extra directives. The order of the log's fields is the order in which Requests reads its
// cells. With escape=none a missing Range header leaves an empty cell instead of "-".
constexpr std::string_view kConfiguration = R"(
daemon off;
worker_processes 1;
user root;  # Ignored unless the tests run as root, whose folders nobody else may read.
pid nginx.pid;
events {{}}
http {{
    log_format requests escape=none '$request_method\t$uri\t$http_range\t$status\t$connection';
    access_log access.log requests;
    client_body_temp_path temp;
    proxy_temp_path temp;
    fastcgi_temp_path temp;
    uwsgi_temp_path temp;
    scgi_temp_path temp;
    sendfile on;
    server {{
        listen 127.0.0.1:{0};
        listen 127.0.0.1:{1} ssl;
        ssl_certificate certificate.pem;
        ssl_certificate_key key.pem;
        root "{2}";
        location = /.ping {{ access_log off; return 204; }}
        {3}
    }}
}}
)";

}  // namespace

Nginx::Nginx(const std::string& root, const std::string& directives) {
    // Comes first, because nginx loads the certificate and key as it starts.
    MakeCertificate();
    {
        // It inherits sockets that already listen, so no other test can take its ports.
        const LoopbackSocket plain = LoopbackSocket::Listening();
        const LoopbackSocket secure = LoopbackSocket::Listening();
        for (const int descriptor : {plain.Descriptor(), secure.Descriptor()}) {
            // Clears the close-on-exec flag that LoopbackSocket sets; otherwise the sockets would
            // be closed as nginx starts.
            fcntl(descriptor, F_SETFD, 0);
            // nginx accepts from an event loop, and a blocking accept could stall its only worker.
            fcntl(descriptor, F_SETFL, O_NONBLOCK);
        }
        m_Port = plain.Port();
        m_SecurePort = secure.Port();
        m_Work.Write("nginx.conf",
                     Format(kConfiguration, m_Port, m_SecurePort, root.empty() ? files.Path() : root, directives));

        ProgramCall call = Supervised({"/usr/sbin/nginx", "-p", m_Work.Path(), "-c", "nginx.conf", "-e", "error.log"});
        // nginx takes over the listening sockets named in this variable, each number followed by a
        // semicolon, as in "NGINX=5;6;". It matches them to the listen lines by address, so the
        // ports in the configuration must be those of these sockets.
        call.environment = {Format("NGINX={0};{1};", plain.Descriptor(), secure.Descriptor())};
        m_Process.emplace(call);
    }
    // The test's own copies of the sockets are closed by now, so the ping tests nginx alone.
    Synchronise();
}

Nginx::~Nginx() {
    // Killed outright, it would leave its worker behind.
    m_Process->Terminate();
    m_Process->Wait();
}

std::string Nginx::Url(std::string_view path) const {
    return Format("http://127.0.0.1:{0}/{1}", m_Port, path);
}

std::string Nginx::SecureUrl(std::string_view path) const {
    return Format("https://127.0.0.1:{0}/{1}", m_SecurePort, path);
}

std::vector<Nginx::Request> Nginx::Requests() const {
    // A client can have its answer before nginx has written the log line, so the log is read only
    // after a ping.
    Synchronise();
    std::vector<Request> requests;
    for (const std::string& line : text::Lines(m_Work.Read("access.log"))) {
        const auto cells = text::Split(line, '\t');
        requests.push_back({cells.at(0), cells.at(1), cells.at(2), std::stoi(cells.at(3)), std::stoi(cells.at(4))});
    }
    return requests;
}

void Nginx::MakeCertificate() const {
    Output({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-subj",
            "/CN=Test server", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", "key.pem", "-out", Certificate()},
           m_Work.Path());
}

void Nginx::Synchronise() const {
    const LoopbackSocket socket = LoopbackSocket::ConnectedTo(m_Port);
    std::string answer;
    // The lone worker answers this after it has dealt with earlier finished requests. Any byte of
    // the answer is proof enough, so one Receive will do.
    if (!socket.Send("GET /.ping HTTP/1.0\r\n\r\n") || !socket.Receive(answer)) {
        throw Error("nginx does not answer: " + m_Work.Read("error.log"));
    }
}

}  // namespace noxa::test
