#include "engine/os/socket.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "engine/os/system_error.h"

namespace noxa {

std::vector<EndPoint> EndPoint::LookUp(const std::string& host, int port, int flags) {
    if (port < 0 || port > 65535) throw Error(Format("{0} is not a port", port));
    const addrinfo hints{.ai_flags = flags | AI_NUMERICSERV, .ai_socktype = SOCK_STREAM};
    addrinfo* first = nullptr;
    if (getaddrinfo(host.c_str(), ToText(port).c_str(), &hints, &first) != 0) return {};
    std::vector<EndPoint> found;
    for (const addrinfo* each = first; each; each = each->ai_next) {
        EndPoint& point = found.emplace_back();
        point.m_Length = each->ai_addrlen;
        std::memcpy(&point.m_Address, each->ai_addr, each->ai_addrlen);
    }
    freeaddrinfo(first);
    return found;
}

std::vector<EndPoint> EndPoint::Resolve(const std::string& host, int port) {
    return LookUp(host, port, 0);
}

EndPoint EndPoint::Parse(const std::string& address, int port) {
    const auto found = LookUp(address, port, AI_NUMERICHOST);
    if (found.empty()) throw Error(Format("\"{0}\" is not an IP address", address));
    return found.front();
}

int EndPoint::Port() const {
    // Both families keep it in the same place.
    return ntohs(reinterpret_cast<const sockaddr_in&>(m_Address).sin_port);
}

ByteSpan EndPoint::AddressBytes() const {
    if (GetFamily() == Family::IPv6) return reinterpret_cast<const sockaddr_in6&>(m_Address).sin6_addr.s6_addr;
    return {reinterpret_cast<const uint8_t*>(&reinterpret_cast<const sockaddr_in&>(m_Address).sin_addr), 4};
}

bool EndPoint::operator==(const EndPoint& other) const {
    return Port() == other.Port() && std::ranges::equal(AddressBytes(), other.AddressBytes());
}

Socket::Socket(EndPoint::Family family, Kind kind)
    : m_Family(family),
      m_Socket(socket(static_cast<int>(family), static_cast<int>(kind) | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {
    if (m_Socket >= 0) m_Wake = eventfd(0, EFD_CLOEXEC);
    if (m_Wake >= 0) return;
    const int code = errno;
    if (m_Socket >= 0) close(m_Socket);
    ThrowSystemError("open", "a socket", code);
}

Socket::~Socket() {
    close(m_Socket);
    close(m_Wake);
}

void Socket::Interrupt() {
    m_Interrupted = true;
    eventfd_write(m_Wake, 1);
    shutdown(m_Socket, SHUT_RDWR);
}

void Socket::WaitFor(short events) const {
    pollfd waits[] = {{m_Socket, events, 0}, {m_Wake, POLLIN, 0}};
    while (poll(waits, 2, -1) < 0 && errno == EINTR) {
    }
    if (m_Interrupted) throw Cancelled();
}

template <class Call>
size_t Socket::Retry(const char* action, short events, Call call) {
    while (true) {
        const ssize_t count = call();
        const int code = errno;
        if (m_Interrupted) throw Cancelled();
        if (count >= 0) return count;
        if (code != EAGAIN && code != EINTR) ThrowSystemError(action, "the peer", code);
        WaitFor(events);
    }
}

void Socket::Connect(const EndPoint& peer) {
    const int on = 1;
    setsockopt(m_Socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    int code = connect(m_Socket, reinterpret_cast<const sockaddr*>(&peer.m_Address), peer.m_Length) == 0 ? 0 : errno;
    if (code == EINPROGRESS) {
        WaitFor(POLLOUT);
        socklen_t length = sizeof code;
        getsockopt(m_Socket, SOL_SOCKET, SO_ERROR, &code, &length);
    }
    if (code != 0) ThrowSystemError("connect to", "the peer", code);
}

void Socket::SendAll(ByteSpan bytes) {
    while (!bytes.empty()) {
        bytes = bytes.subspan(Retry("send to", POLLOUT, [&] { return send(m_Socket, bytes.data(), bytes.size(), MSG_NOSIGNAL); }));
    }
}

size_t Socket::Receive(std::span<uint8_t> buffer) {
    return Retry("receive from", POLLIN, [&] { return recv(m_Socket, buffer.data(), buffer.size(), 0); });
}

int Socket::BindAnyPort() {
    EndPoint local = EndPoint::Parse(m_Family == EndPoint::Family::IPv4 ? "0.0.0.0" : "::", 0);
    auto* address = reinterpret_cast<sockaddr*>(&local.m_Address);
    if (bind(m_Socket, address, local.m_Length) != 0) ThrowSystemError("bind", "a socket");
    getsockname(m_Socket, address, &local.m_Length);
    return local.Port();
}

void Socket::SetBufferSizes(int bytes) {
    for (const int option : {SO_RCVBUF, SO_SNDBUF}) setsockopt(m_Socket, SOL_SOCKET, option, &bytes, sizeof bytes);
}

void Socket::SendTo(ByteSpan datagram, const EndPoint& peer) {
    const auto* address = reinterpret_cast<const sockaddr*>(&peer.m_Address);
    Retry("send to", POLLOUT, [&] { return sendto(m_Socket, datagram.data(), datagram.size(), MSG_NOSIGNAL, address, peer.m_Length); });
}

size_t Socket::ReceiveFrom(std::span<uint8_t> buffer, EndPoint& sender) {
    return Retry("receive from", POLLIN, [&] {
        sender = {};
        return recvfrom(m_Socket, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&sender.m_Address), &sender.m_Length);
    });
}

}  // namespace noxa
