#include "platform/devtools/web_socket_link.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>

#include "engine/core/log.h"

namespace noxa {

namespace asio = boost::asio;
namespace websocket = boost::beast::websocket;

class WebSocketLink::Connection {
public:
    Connection(const std::string& host, const std::string& path, Patience patience)
        : m_Host(host), m_Path(path), m_Patience(patience) {
        const size_t colon = host.rfind(':');
        GiveUpAfter(m_Patience.connect, "connecting");
        m_Resolver.async_resolve(host.substr(0, colon), colon == host.npos ? "80" : host.substr(colon + 1),
                                 [this](Failure failure, const Tcp::resolver::results_type& addresses) {
                                     if (GoesOn(failure)) Connect(addresses);
                                 });
        m_Thread = std::jthread([this] { RunLogged([this] { m_Context.run(); }); });
    }

    ~Connection() { m_Context.stop(); }

    void Send(std::string message) {
        if (state > WebSocketState::Open) return;
        asio::post(m_Context, [this, message = std::move(message)]() mutable {
            m_Outgoing.push_back(std::move(message));
            if (m_Outgoing.size() == 1) WriteNext();
        });
    }

    std::optional<std::string> Receive() {
        const std::lock_guard lock(m_Mutex);
        if (m_Incoming.empty()) return std::nullopt;
        std::string message = std::move(m_Incoming.front());
        m_Incoming.pop_front();
        return message;
    }

    std::atomic<WebSocketState> state = WebSocketState::Connecting;

private:
    using Tcp = asio::ip::tcp;
    using Failure = boost::system::error_code;
    // One type for both directions, so that the library's code is compiled once.
    using Completion = std::function<void(Failure, size_t)>;

    bool GoesOn(Failure failure) {
        if (!failure) return true;
        if (state > WebSocketState::Open) return false;
        state = failure == websocket::error::closed ? WebSocketState::Closed : WebSocketState::Aborted;
        if (state == WebSocketState::Aborted)
            Log::Error("The link to ws://{0}{1} failed: {2}", m_Host, m_Path, failure.message());
        return false;
    }

    /// A peer that never answers would otherwise keep the link connecting, and its log lines waiting, for ever.
    void GiveUpAfter(std::chrono::milliseconds patience, const char* stage) {
        m_Deadline.expires_after(patience);
        m_Deadline.async_wait([this, stage](Failure failure) {
            if (failure || state != WebSocketState::Connecting) return;  // Cancelled by the next stage.
            state = WebSocketState::Aborted;
            Log::Error("The link to ws://{0}{1} failed: it timed out while {2}", m_Host, m_Path, stage);
            m_Resolver.cancel();
            Failure ignored;
            m_Socket.next_layer().close(ignored);
        });
    }

    void Connect(const Tcp::resolver::results_type& addresses) {
        asio::async_connect(m_Socket.next_layer(), addresses, [this](Failure failure, const Tcp::endpoint&) {
            if (GoesOn(failure)) ShakeHands();
        });
    }

    void ShakeHands() {
        GiveUpAfter(m_Patience.handshake, "opening");
        m_Socket.binary(true);
        m_Socket.auto_fragment(false);
        m_Socket.async_handshake(m_Host, m_Path, [this](Failure failure) {
            if (!GoesOn(failure)) return;
            m_Deadline.cancel();
            state = WebSocketState::Open;
            ReadNext();
            WriteNext();
        });
    }

    void ReadNext() {
        m_Socket.async_read(m_Buffer, Completion([this](Failure failure, size_t size) {
                                if (!GoesOn(failure)) return;
                                const std::lock_guard lock(m_Mutex);
                                m_Incoming.push_back(boost::beast::buffers_to_string(m_Buffer.data()));
                                m_Buffer.consume(size);
                                ReadNext();
                            }));
    }

    void WriteNext() {
        if (state != WebSocketState::Open || m_Outgoing.empty()) return;
        m_Socket.async_write(asio::buffer(m_Outgoing.front()), Completion([this](Failure failure, size_t) {
                                 m_Outgoing.pop_front();
                                 if (GoesOn(failure)) WriteNext();
                             }));
    }

    const std::string m_Host;
    const std::string m_Path;
    const Patience m_Patience;
    asio::io_context m_Context;
    asio::steady_timer m_Deadline{m_Context};
    Tcp::resolver m_Resolver{m_Context};
    websocket::stream<Tcp::socket, /*deflateSupported=*/false> m_Socket{m_Context};
    boost::beast::flat_buffer m_Buffer;
    std::deque<std::string> m_Outgoing;  // The link's thread only; the first is being written.
    std::mutex m_Mutex;
    std::deque<std::string> m_Incoming;
    std::jthread m_Thread;  // Last, so that it is joined first.
};

WebSocketLink::WebSocketLink(const std::string& host, const std::string& path, Patience patience)
    : m_Connection(std::make_unique<Connection>(host, path, patience)) {}

WebSocketLink::~WebSocketLink() = default;

WebSocketState WebSocketLink::State() const {
    return m_Connection->state;
}

void WebSocketLink::Send(std::string message) {
    m_Connection->Send(std::move(message));
}

std::optional<std::string> WebSocketLink::Receive() {
    return m_Connection->Receive();
}

}  // namespace noxa
