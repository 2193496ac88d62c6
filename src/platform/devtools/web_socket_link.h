#pragma once

#include <memory>
#include <optional>
#include <string>

namespace noxa {

enum class WebSocketState { None, Connecting, Open, CloseSent, CloseReceived, Closed, Aborted };

/// One plain web-socket connection, run by a thread of its own. No call waits for the network.
class WebSocketLink {
public:
    /// `host` is "name:port". A failure is logged, and leaves the link `Aborted`.
    WebSocketLink(const std::string& host, const std::string& path);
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
