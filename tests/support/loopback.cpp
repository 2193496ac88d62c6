/*
 * Wraps a blocking TCP socket whose descriptor the object owns and closes. NewSocket makes the
 * bound, listening and connected ones, while Accept wraps what the kernel returns. A moved-from
 * socket holds -1, which the destructor skips.
 */
#include "support/loopback.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/os/system_error.h"

namespace noxa::test {

namespace {

// bind and connect have the same signature, so either can be passed as the step that ties the
// socket to its address. SOCK_CLOEXEC keeps programs that a test starts from inheriting the socket
// and holding its port or connection open.
int NewSocket(int (*attach)(int, const sockaddr*, socklen_t), int port) {
    const sockaddr_in address{AF_INET, htons(port), {htonl(INADDR_LOOPBACK)}};
    const int descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (attach(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ThrowSystemError("open", "a socket on loopback");
    }
    return descriptor;
}

}  // namespace

LoopbackSocket LoopbackSocket::Bound() {
    // Port 0 asks the system for a free port, which Port then reads back.
    return LoopbackSocket(NewSocket(bind, 0));
}

LoopbackSocket LoopbackSocket::Listening() {
    LoopbackSocket socket = Bound();
    if (listen(socket.m_Descriptor, SOMAXCONN) != 0) ThrowSystemError("listen on", "loopback");
    return socket;
}

LoopbackSocket LoopbackSocket::ConnectedTo(int port) {
    return LoopbackSocket(NewSocket(connect, port));
}

LoopbackSocket::~LoopbackSocket() {
    if (m_Descriptor >= 0) close(m_Descriptor);
}

int LoopbackSocket::Port() const {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    getsockname(m_Descriptor, reinterpret_cast<sockaddr*>(&address), &size);
    // The port is stored in network byte order: 8080 is 0x1F90, which a little-endian machine
    // would read as 0x901F, or 36895, without ntohs.
    return ntohs(address.sin_port);
}

std::optional<LoopbackSocket> LoopbackSocket::Accept() const {
    const int descriptor = TEMP_FAILURE_RETRY(accept4(m_Descriptor, nullptr, nullptr, SOCK_CLOEXEC));
    return descriptor < 0 ? std::nullopt : std::optional(LoopbackSocket(descriptor));
}

bool LoopbackSocket::Receive(std::string& buffer) const {
    char block[16384];
    // One call yields at most 16384 bytes and perhaps only part of a message, so a caller that
    // needs all of it has to loop.
    const ssize_t count = TEMP_FAILURE_RETRY(recv(m_Descriptor, block, sizeof block, 0));
    if (count > 0) buffer.append(block, count);
    return count > 0;
}

bool LoopbackSocket::Send(std::string_view bytes) const {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a broken connection into an error result; otherwise SIGPIPE would end
        // the test process. The kernel may take fewer bytes than offered, hence the loop.
        const ssize_t count = TEMP_FAILURE_RETRY(send(m_Descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL));
        if (count < 0) return false;
        bytes.remove_prefix(count);
    }
    return true;
}

void LoopbackSocket::ShutDown() const {
    // The descriptor stays open until the destructor, so its number cannot be reused while another
    // thread is still blocked on it.
    shutdown(m_Descriptor, SHUT_RDWR);
}

}  // namespace noxa::test
