#pragma once

#include <sys/socket.h>

#include <atomic>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/bytes.h"

namespace noxa {

/// An IP address with a port.
class EndPoint {
public:
    enum class Family { IPv4 = AF_INET, IPv6 = AF_INET6 };

    /// Looks a host name up, blocking. Empty if it is unknown.
    static std::vector<EndPoint> Resolve(const std::string& host, int port);
    /// Throws `Error` unless `address` is numeric.
    static EndPoint Parse(const std::string& address, int port);

    Family GetFamily() const { return static_cast<Family>(m_Address.ss_family); }
    int Port() const;
    /// Four or sixteen bytes, the most significant first.
    ByteSpan AddressBytes() const;

    bool operator==(const EndPoint& other) const;

private:
    friend class Socket;

    static std::vector<EndPoint> LookUp(const std::string& host, int port, int flags);

    sockaddr_storage m_Address{};
    socklen_t m_Length = sizeof m_Address;
};

/// A TCP or UDP socket whose blocking calls another thread can end. Failures are thrown as `Error`.
/// Destroy it only when no thread uses it.
class Socket {
public:
    enum class Kind { Stream = SOCK_STREAM, Datagram = SOCK_DGRAM };

    Socket(EndPoint::Family family, Kind kind);
    ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    /// Hangs up, and makes every waiting and every later wait throw `Cancelled`. Any thread may call it.
    void Interrupt();

    /// Small writes are not held back on the connection.
    void Connect(const EndPoint& peer);
    void SendAll(ByteSpan bytes);
    /// Waits for at least one byte; 0 at the end of the stream.
    size_t Receive(std::span<uint8_t> buffer);

    /// Binds to a port that the system picks, and returns it.
    int BindAnyPort();
    void SetBufferSizes(int bytes);
    void SendTo(ByteSpan datagram, const EndPoint& peer);
    /// Waits for a datagram, and returns as much of it as fits.
    size_t ReceiveFrom(std::span<uint8_t> buffer, EndPoint& sender);

private:
    void WaitFor(short events) const;
    template <class Call>
    size_t Retry(const char* action, short events, Call call);

    EndPoint::Family m_Family;
    int m_Socket = -1;
    int m_Wake = -1;
    std::atomic<bool> m_Interrupted = false;
};

}  // namespace noxa
