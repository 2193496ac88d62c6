/*
 * Keeps one datagram socket open and runs one thread that blocks on it, cuts the datagrams from
 * the server's end point into frames and posts those to the UDP queue. Opening sets the end point
 * and the socket before the thread starts, because the thread reads both without a lock. Quitting
 * joins the thread before it releases the socket.
 */
#include "framework/network/udp_client.h"

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/os/this_process.h"
#include "framework/app_const.h"
#include "framework/network/frame_assembler.h"
#include "framework/network/network_queues.h"
#include "framework/network/protocal.h"

namespace noxa {
namespace {

constexpr size_t kLongestDatagram = 576;
constexpr int SocketBufferSize = 1048576;

}  // namespace

void UDPSocketClient::UdpInit() {
    InitSocket(AppConst::UdpSocketAddress, AppConst::UdpSocketPort);
}

void UDPSocketClient::InitSocket(const std::string& host, int port) {
    SocketQuit();
    // The old socket is already gone here, so a host that does not parse throws and leaves the
    // client closed.
    m_ServerEndPoint = EndPoint::Parse(host, port);
    auto socket = std::make_unique<Socket>(EndPoint::Family::IPv4, Socket::Kind::Datagram);
    socket->SetBufferSizes(SocketBufferSize);
    try {
        // If this throws, the local socket is freed on return and `m_Socket` stays null, so later
        // sends do nothing.
        Log::Error("Succesfully binded to port: {0}", socket->BindAnyPort());
    } catch (const Error& error) {
        Log::Error("Bind exception: {0}", error.what());
        Log::Error("InitSocket BindSocket failed!");
        return;
    }
    m_Socket = std::move(socket);
    m_ReceiveThread = std::jthread([this] { ReceiveThread(); });
}

void UDPSocketClient::SocketQuit() {
    if (!m_Socket) return;
    // The interrupt ends the blocking receive with an exception, and the join waits until the
    // thread no longer uses the socket. Freeing it earlier would pull it from under
    // `ReceiveThread`.
    m_Socket->Interrupt();
    m_ReceiveThread.join();
    m_Socket.reset();
}

void UDPSocketClient::UdpSendMessage(ByteBuffer* buffer, int len) {
    if (!m_Socket || !buffer) return;
    try {
        m_Socket->SendTo(buffer->GetStream().First(len), m_ServerEndPoint);
    } catch (const Error& error) {
        Log::Error("UdpSendMessage: {0}", error.what());
    }
}

void UDPSocketClient::ReceiveThread() {
    this_process::SetThreadName(Format("UdpSocketThread({0})InterNetwork", m_ServerEndPoint.Port()));
    std::array<uint8_t, kLongestDatagram> datagram;
    EndPoint sender;
    const std::function<void(ByteSpan)> post = [](ByteSpan frame) {
        NetworkQueues::Get().udp.Post(Protocal::UdpNetMessage, frame);
    };
    try {
        while (true) {
            const size_t length = m_Socket->ReceiveFrom(datagram, sender);
            // Other senders can reach the port too, and their datagrams are dropped here.
            if (sender == m_ServerEndPoint) CutDatagram({datagram.data(), length}, post);
        }
    } catch (const Error&) {
        // Quitting ends the thread this way too. The socket is not connected, so unreachable ports do not.
    }
}

}  // namespace noxa
