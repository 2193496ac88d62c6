#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace noxa {

enum class WebSocketState { None, Connecting, Open, CloseSent, CloseReceived, Closed, Aborted };

/// One plain web-socket connection, run by a thread of its own. No call waits for the network.
class WebSocketLink {
public:
    /// How long the link may take to reach its host, lookup included, and then to open.
    struct Patience {
        std::chrono::milliseconds connect{10000};
        std::chrono::milliseconds handshake{10000};
    };

    /// `host` is "name:port". A failure, or running out of patience, is logged and leaves the link `Aborted`.
    WebSocketLink(const std::string& host, const std::string& path, Patience patience);
    ~WebSocketLink();

    WebSocketState State() const;
    /// Queues a binary message, unless the link is dead.
    void Send(std::string message);
    /// The oldest message that has arrived.
    std::optional<std::string> Receive();

private:
    class Connection;
    std::unique_ptr<Connection> m_Connection;
};

}  // namespace noxa
