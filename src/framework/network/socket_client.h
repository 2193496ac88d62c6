#pragma once

#include <memory>
#include <string>

#include "engine/core/format.h"
#include "framework/network/byte_buffer.h"

namespace noxa {

/// A TCP client of the game server. Its outcomes and frames arrive as events in `NetworkQueues::tcp`.
class ISocketClient {
public:
    virtual ~ISocketClient() = default;

    /// Starts to connect to `AppConst`'s address and port, unless an attempt is running.
    virtual void SendConnect() = 0;
    /// Queues a message, also before the connection is made. The buffer belongs to the client from now on.
    virtual void SendMessage(SharedBuffer buffer) = 0;
    /// Drops what is unsent. When it returns, the client's threads have ended and it posts nothing more.
    virtual void Close() = 0;
    virtual void OnRegister() = 0;
    virtual void OnRemove() = 0;
};

class SocketClientInternal_V2;

/// The client that the network manager holds: it writes each call and each failure to the socket log, and lets no
/// failure out.
class SocketClient final : public ISocketClient {
public:
    static constexpr const char* DebugVersion = "1.0.0";

    /// The socket log, "Logs/network.log", which is emptied on first use. Any thread may write; a failure to do so
    /// is ignored.
    static std::string NetLogPath();
    static void WriteLog(std::string_view info);
    template <class... Args>
    static void WriteLogFormat(std::string_view info, const Args&... args) {
        WriteLog(Format(info, args...));
    }

    SocketClient();
    ~SocketClient() override;

    void SendConnect() override;
    void SendMessage(SharedBuffer buffer) override;
    void Close() override;
    void OnRegister() override;
    void OnRemove() override;

private:
    /// Answers whether the operation succeeded.
    template <class Operation>
    bool Guard(std::string_view name, Operation operation);

    std::unique_ptr<SocketClientInternal_V2> m_SocketClientInstance;
};

}  // namespace noxa
