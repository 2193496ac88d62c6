#pragma once

#include <memory>
#include <string>

#include "framework/facade/view.h"
#include "framework/lua/lua_script_mgr.h"
#include "framework/network/network_queues.h"
#include "framework/network/protocal.h"
#include "framework/network/socket_client.h"
#include "framework/network/udp_client.h"

namespace noxa {

/// The host's side of the game-server connection: it frames, queues and delivers, and leaves the protocol to the
/// scripts. Once a frame it hands every queued event to Lua. An event's buffer is emptied and pooled as soon as its
/// handler returns. The scripts' web requests are members of this class too: see script_requests.h.
class NetworkManager final : public View {
public:
    static void Describe(TypeBuilder<NetworkManager>& type);

    static constexpr int TCPHeaderLen = kFrameHeaderLength;
    /// The full names of the scripts' handlers of data messages.
    static constexpr std::string_view test = "Network.OnNetMessage";
    static constexpr std::string_view UdpNetMessageFuncName = "Network.OnUdpNetMessage";

    /// Null before the component is created and after it is destroyed.
    static NetworkManager* Instance();

    void OnInit() { CallMethod("Start", {}); }
    void Unload() { CallMethod("Unload", {}); }
    /// Calls "Network.<name>".
    LuaResults CallMethod(std::string_view name, Varargs args);

    /// Replaces the TCP client with a new one, which starts to connect.
    void SendConnect();
    static void Close();
    /// Sends the buffer up to its position and keeps it. Enciphering also writes the frame's length.
    void SendMessage(SharedBuffer buffer, bool needEncript);

    UDPSocketClient& UdpSocketClient() { return m_UdpSocket; }

    /// Tells the scripts, at the next pump, that the player operated the interface.
    static void BrocastUIOperEvent();

    /// Installs the key of outgoing messages: the first 16 bytes. Fewer are an error and change nothing.
    static void SetXXTEAKey(ByteSpan key);
    /// Deciphers the server's block with the setting "CryptInfoKey", and hands it to "Network.SetKeyInfo".
    static void OnGetCryptInfo(Bytes data);

private:
    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;

    /// Calls the scripts' handler of one kind of data message, by its full name as it stands at each call.
    struct Handler {
        std::string_view name;
        Function caller;  // Made for the Lua state of the time.

        void operator()(const Value& buffer) const;
    };

    /// The buffer in which data messages reach the scripts, with the value that hands it to them, made once for it.
    /// It is held by pointer, so that taking it for a message and keeping it after costs no more than the pointer.
    struct Carrier {
        SharedBuffer buffer;
        Value value;
    };

    const Handler& HandlerOf(int code);
    static void MakeCaller(Handler& handler);
    void Drain(EventQueue& queue);
    void Deliver(const Handler& handler, const SharedBuffer& message, BufferPool& pool);
    /// With the carrier of the run, which it takes when there is none and lets go if the handler has kept it.
    void DeliverSlice(const Handler& handler, QueuedEvent& event, BufferPool& pool, std::unique_ptr<Carrier>& carrier);
    std::unique_ptr<Carrier> TakeCarrier(BufferPool& pool);
    /// False if the handler has passed the buffer on.
    static bool CallKeeping(const Handler& handler, const Carrier& carrier);
    void KeepCarrier(std::unique_ptr<Carrier> carrier);
    void RemoveClient();

    std::unique_ptr<SocketClient> m_SocketClient;
    std::unique_ptr<Carrier> m_Carrier;  // Away between messages, like any buffer that the network has back.
    Handler m_Handlers[2] = {{test}, {UdpNetMessageFuncName}};
    UDPSocketClient m_UdpSocket;
};

}  // namespace noxa
