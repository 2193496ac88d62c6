#pragma once

#include <memory>
#include <string>
#include <thread>

#include "engine/os/socket.h"
#include "framework/network/byte_buffer.h"

namespace noxa {

/// Exchanges datagrams with the game server. The frames in the server's datagrams arrive as events in
/// `NetworkQueues::udp`; a frame never spans datagrams. Its operations are for the main thread.
class UDPSocketClient {
public:
    ~UDPSocketClient() { SocketQuit(); }

    /// Opens it for `AppConst`'s address and port.
    void UdpInit();
    /// Quits first if it is open. Throws `Error` unless `host` is a numeric address.
    void InitSocket(const std::string& host, int port);
    void SocketQuit();

    /// Sends the first `len` bytes as one datagram, if it is open. The buffer stays with the caller.
    void UdpSendMessage(ByteBuffer* buffer, int len);

private:
    void ReceiveThread();

    std::unique_ptr<Socket> m_Socket;
    EndPoint m_ServerEndPoint;
    std::jthread m_ReceiveThread;
};

}  // namespace noxa
