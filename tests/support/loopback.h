#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace noxa::test {

/// A blocking TCP socket on loopback, for peers. The system picks the ports.
class LoopbackSocket {
public:
    /// Holds a port without listening on it.
    static LoopbackSocket Bound();
    static LoopbackSocket Listening();
    static LoopbackSocket ConnectedTo(int port);

    LoopbackSocket(LoopbackSocket&& other) noexcept : m_Descriptor(std::exchange(other.m_Descriptor, -1)) {}
    ~LoopbackSocket();

    int Descriptor() const { return m_Descriptor; }
    int Port() const;

    /// None once it has been shut down.
    std::optional<LoopbackSocket> Accept() const;
    /// Appends what comes next; false at the end of the stream.
    bool Receive(std::string& buffer) const;
    /// False if the other side has gone.
    bool Send(std::string_view bytes) const;
    /// Also wakes a thread that is blocked on it.
    void ShutDown() const;

private:
    explicit LoopbackSocket(int descriptor) : m_Descriptor(descriptor) {}

    int m_Descriptor;
};

}  // namespace noxa::test
