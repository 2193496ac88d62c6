/*
 * Runs one game-server connection on three threads. The connect thread resolves the host, connects
 * and then starts the send and read threads; these drain `m_SendQueue` and turn received bytes
 * into queued events. `m_Mutex` guards the flags and the send queue while the threads run.
 * Whichever side ends the connection first clears `m_Open` in `HangUp`, and this decides who
 * reports the loss.
 */
#include "framework/network/tcp_client.h"

#include "engine/core/log.h"
#include "engine/core/threads.h"
#include "engine/os/this_process.h"
#include "framework/app_const.h"
#include "framework/network/network_queues.h"
#include "framework/network/protocal.h"

namespace noxa {
namespace {

void LogFailure(std::string_view thread, const std::exception& error) {
    SocketClient::WriteLogFormat("SocketClientInternal_V2>> {0}>> Exception = {1}\n", thread,
                                 ErrorText::Of(error).ToString());
}

}  // namespace

SocketClientInternal_V2::SocketClientInternal_V2() {
    Log::Info("Using SocketClientInternal_V2!!!");
    SocketClient::WriteLog("Create NewSocket!!! Version = 2\n");
}

void SocketClientInternal_V2::SendConnect() {
    // The lock lasts only for this statement. `Close` below takes the same mutex and joins threads
    // that need it.
    if (const std::scoped_lock lock(m_Mutex); m_Connecting) return;
    // A joinable thread here belongs to an attempt that is over. Closing ends its connection and
    // drops the messages still queued, whereas those queued before a first attempt are kept.
    if (m_ConnectThread.joinable()) Close();

    m_Open = m_Connecting = true;
    // Address and port are copied on the calling thread, so a later change of `AppConst` does not
    // touch this attempt.
    m_ConnectThread = std::jthread(
        [this, host = AppConst::SocketAddress, port = AppConst::SocketPort] { ConnectThread(host, port); });
}

void SocketClientInternal_V2::SendMessage(SharedBuffer buffer) {
    // Both calls must precede the queueing: from then on the send thread may use the buffer and
    // recycle it.
    buffer->Flush();
    buffer->SendAway();
    const std::scoped_lock lock(m_Mutex);
    m_SendQueue.push_back(std::move(buffer));
    m_SendWake.notify_one();
}

void SocketClientInternal_V2::Close() {
    HangUp();
    // The connect thread first, since it starts the other two.
    for (std::jthread* thread : {&m_ConnectThread, &m_SendThread, &m_ReadThread}) {
        if (thread->joinable()) thread->join();
    }
    // Only after the joins, as the threads use the socket without the lock.
    m_Socket.reset();
    // Replacing the token expires the weak pointers held by reports that have not run yet, so a
    // closed attempt no longer announces its failure.
    m_ReportsWanted = std::make_shared<bool>();
}

// The event is posted from a task on the main thread, which first checks that neither `Close` nor
// the client's destruction has come in between.
void SocketClientInternal_V2::ReportConnectFailed() {
    MainThread::Post([wanted = std::weak_ptr(m_ReportsWanted)] {
        if (!wanted.expired()) NetworkQueues::Get().tcp.Post(Protocal::ConnectFailed);
    });
}

void SocketClientInternal_V2::ConnectThread(const std::string& host, int port) {
    this_process::SetThreadName("ConnectThread");
    // Here rather than on the caller's thread, since a lookup may take seconds and scripts retry from their handler.
    const std::vector<EndPoint> addresses = EndPoint::Resolve(host, port);
    if (addresses.empty()) {
        SocketClient::WriteLogFormat("SocketClient>> SendConnect>> Exception = Can't DNS Host! Host = {0}\n", host);
    }
    // All IPv4 addresses are tried before the first IPv6 one.
    const bool connected = !addresses.empty() && (TryConnect(addresses, EndPoint::Family::IPv4) ||
                                                  TryConnect(addresses, EndPoint::Family::IPv6));
    {
        const std::scoped_lock lock(m_Mutex);
        m_Connecting = false;
        // Closed while connecting: nobody is told the outcome. Check and report share one lock, so
        // a hang-up comes either before both or after both. `m_Connecting` is cleared first, so a
        // script's handler can already start the next attempt.
        if (!m_Open) return;
        m_Open = connected;
        connected ? NetworkQueues::Get().tcp.Post(Protocal::Connect) : ReportConnectFailed();
    }
    SocketClient::WriteLogFormat("SocketClientInternal_V2>> OnConnect>> Connected = {0}\n", connected);
    if (!connected) return;
    // If a hang-up comes just before this, the threads still start, but the send thread stops at
    // its first look at `m_Open`, and `Close` joins both.
    m_SendThread = std::jthread([this] { SendThread(); });
    m_ReadThread = std::jthread([this] { ReadThread(); });
}

bool SocketClientInternal_V2::TryConnect(const std::vector<EndPoint>& addresses, EndPoint::Family family) {
    // Stays as it is if no address matches; otherwise each failure replaces the one before, and
    // only the last is logged.
    Error failure("The host has no address of this family");
    for (const EndPoint& address : addresses) {
        if (address.GetFamily() != family) continue;
        try {
            {
                // Checking the flag and storing the socket under one lock means that a hang-up
                // either prevents the socket or finds it to interrupt. The connecting itself is
                // done unlocked, or `HangUp` would have to wait for it.
                const std::scoped_lock lock(m_Mutex);
                if (!m_Open) return false;
                m_Socket = std::make_unique<Socket>(family, Socket::Kind::Stream);
            }
            m_Socket->Connect(address);
            return true;
        } catch (const Error& error) {
            failure = error;
        }
    }
    LogFailure("ConnectThread", failure);
    return false;
}

void SocketClientInternal_V2::SendThread() {
    this_process::SetThreadName("SendThread");
    while (true) {
        SharedBuffer buffer;
        {
            std::unique_lock lock(m_Mutex);
            m_SendWake.wait(lock, [this] { return !m_Open || !m_SendQueue.empty(); });
            // A hang-up wins over messages that are still queued.
            if (!m_Open) return;
            buffer = std::move(m_SendQueue.front());
            m_SendQueue.pop_front();
        }
        try {
            m_Socket->SendAll(buffer->GetStream().First(buffer->GetContentLength()));
        } catch (const Cancelled&) {
            // Hung up by another thread, which has reported whatever there is to report.
        } catch (const std::exception& error) {
            SocketClient::WriteLog(ErrorText::Of(error).ToString() + "\n");
            // This clears `m_Open`, so the loop ends at its next wait.
            OnLost(DisType::Exception);
        }
        // Reached after a failed send as well. `Recycle` rather than `Free`, because `SendMessage`
        // has marked the buffer as away.
        NetworkQueues::Get().sendBuffers.Recycle(std::move(buffer));
    }
}

void SocketClientInternal_V2::ReadThread() {
    this_process::SetThreadName("ReadThread");
    try {
        EventQueue& queue = NetworkQueues::Get().tcp;
        const FrameAssembler::Sink post = [&queue](ByteSpan run, std::span<const uint32_t> lengths) {
            queue.PostSlices(Protocal::NetMessage, run, lengths);
        };
        // A count of 0 means that the server has closed the connection. The assembler passes
        // frames to `post`, one call for a run of them.
        while (const size_t count = m_Socket->Receive(m_Frames.Space())) {
            const size_t capacity = m_Frames.Capacity();
            m_Frames.Commit(count, post);
            if (m_Frames.Capacity() != capacity) {
                SocketClient::WriteLogFormat(
                    "SocketClientInternal_V2>> ReadThread>> Resize receive buffer! CurSize = {0}\tNewSize = {1}\n",
                    capacity, m_Frames.Capacity());
            }
        }
        SocketClient::WriteLog("SocketClientInternal_V2>> ReadThread>> Connection was closed! ReceiveLen = 0\n");
        OnLost(DisType::Disconnect);
    } catch (const Cancelled&) {
        // As in the send thread.
    } catch (const std::exception& error) {
        LogFailure("ReadThread", error);
        OnLost(DisType::Exception);
    }
}

// Answers true only to the call that finds the connection open, so of several threads noticing the
// end, one reports it.
bool SocketClientInternal_V2::HangUp() {
    const std::scoped_lock lock(m_Mutex);
    if (m_Socket) m_Socket->Interrupt();
    for (SharedBuffer& unsent : m_SendQueue) NetworkQueues::Get().sendBuffers.Recycle(std::move(unsent));
    m_SendQueue.clear();
    // The send thread is the only waiter. It cannot test its condition before the lock is
    // released, and by then `m_Open` is false.
    m_SendWake.notify_one();
    return std::exchange(m_Open, false);
}

void SocketClientInternal_V2::OnLost(DisType cause) {
    // After a `Close` by the owner this returns at once, so closing on purpose posts no loss.
    if (!HangUp()) return;
    const int code = cause == DisType::Exception ? Protocal::Exception : Protocal::Disconnect;
    EventQueue& queue = NetworkQueues::Get().tcp;
    for (const int event : {code, Protocal::LostConnect}) {
        SharedBuffer buffer = queue.buffers.Alloc();
        // Both events carry the cause, cut to 16 bits: `Exception`, 100000102, is written as
        // 57702, also in the buffer of `LostConnect`.
        buffer->Write(static_cast<uint16_t>(code));
        queue.PostBuffer(event, std::move(buffer));
    }
}

}  // namespace noxa
