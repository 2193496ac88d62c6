#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/os/socket.h"
#include "framework/network/frame_assembler.h"
#include "framework/network/socket_client.h"

namespace noxa {

/// Why a connection was lost.
enum class DisType { Exception, Disconnect };

/// The client behind `SocketClient`: a thread that looks the host up and connects, then one that sends and one that
/// cuts the stream into frames. Its operations are for the main thread, and throw `Error`.
class SocketClientInternal_V2 final : public ISocketClient {
public:
    SocketClientInternal_V2();
    ~SocketClientInternal_V2() override { Close(); }

    void SendConnect() override;
    void SendMessage(SharedBuffer buffer) override;
    void Close() override;
    void OnRegister() override {}
    void OnRemove() override { Close(); }

    /// Posts `ConnectFailed` once this frame's pump has run, unless the client is closed first. A script that retries
    /// from its handler thus tries once a frame.
    void ReportConnectFailed();

private:
    void ConnectThread(const std::string& host, int port);
    bool TryConnect(const std::vector<EndPoint>& addresses, EndPoint::Family family);
    void SendThread();
    void ReadThread();

    /// Ends the connection from any thread. Only the first call for a connection answers true.
    bool HangUp();
    void OnLost(DisType cause);

    std::mutex m_Mutex;  // Guards the four members below it.
    std::unique_ptr<Socket> m_Socket;
    std::deque<SharedBuffer> m_SendQueue;
    bool m_Open = false;  // From the start of an attempt until it fails or the connection ends.
    bool m_Connecting = false;
    std::condition_variable m_SendWake;

    FrameAssembler m_Frames;  // The read thread's.
    std::shared_ptr<void> m_ReportsWanted = std::make_shared<bool>();
    std::jthread m_ConnectThread;
    std::jthread m_SendThread;
    std::jthread m_ReadThread;
};

}  // namespace noxa
