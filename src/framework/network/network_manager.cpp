#include "framework/network/network_manager.h"

#include "engine/core/scope_exit.h"
#include "engine/os/settings.h"
#include "engine/scene/scene_object.h"
#include "framework/network/frame_cipher.h"
#include "framework/network/script_requests.h"
#include "framework/util/util.h"
#include "script/lua_state.h"
#include "script/raw_address.h"

namespace noxa {
namespace {

struct NetworkState {
    Ref<NetworkManager> instance;
    std::array<uint8_t, frame_cipher::kKeyLength> xxteakey{};
    /// Native modules read it by address, so it only moves when a read is longer than all before.
    Bytes scratch;
    /// What of the scratch area the last read filled: all that a native module may read through its address.
    LentBytes lent;
};

NetworkState& State() {
    return Service<NetworkState>();
}

bool IsData(int code) {
    return code == Protocal::NetMessage || code == Protocal::UdpNetMessage;
}

RawAddress ReadToScratch(ByteBuffer& buffer, int length) {
    constexpr size_t kScratchCapacity = 10 << 20;
    if (length > 0 && buffer.GetStream().Remaining() < static_cast<size_t>(length)) {
        throw Error(Format("Fewer than {0} bytes remain", length));
    }
    const ByteSpan bytes = buffer.ReadRawBuffer(length);
    State().scratch.reserve(kScratchCapacity);
    State().scratch.assign(bytes.begin(), bytes.end());
    return State().lent.Lend(State().scratch);
}

std::string DecipherCopy(Bytes block, ByteSpan key) {
    const int length = frame_cipher::XXTEA_De(block, key);
    if (length < 0) throw Error("The block cannot be deciphered");
    return std::string(AsText(block).substr(0, length));
}

void EncipherCopy(ByteSpan text) {
    ByteBuffer copy;
    copy.WriteRawBuffer(text);
    frame_cipher::XXTEA_En(copy, State().xxteakey, 0);
}

std::string IpToString(NetworkManager&, uint32_t address) {
    return Format("{0}.{1}.{2}.{3}", address >> 24, address >> 16 & 255, address >> 8 & 255, address & 255);
}

int64_t StringToIp(NetworkManager&, const std::string& text) {
    return ByteReader(EndPoint::Parse(text, 0).AddressBytes(), std::endian::big).Read<uint32_t>();
}

void DescribeQueues(TypeBuilder<NetworkManager>& type) {
    static constexpr auto queues = &NetworkQueues::Get;
    type.Static(
            "AllocSendByteBuffer", [] { return queues().sendBuffers.Alloc(); }, Scripted)
        .Static(
            "FreeSendByteBuffer", [](SharedBuffer buffer) { queues().sendBuffers.Free(buffer); }, Scripted)
        .Static(
            "AllocRecvByteBuffer", [] { return queues().tcp.buffers.Alloc(); }, Scripted)
        .Static(
            "FreeRecvByteBuffer", [](SharedBuffer buffer) { queues().tcp.buffers.Free(buffer); }, Scripted)
        .Static(
            "AllocRecvByteBufferUdp", [] { return queues().udp.buffers.Alloc(); }, Scripted)
        .Static(
            "FreeRecvByteBufferUdp", [](SharedBuffer buffer) { queues().udp.buffers.Free(buffer); }, Scripted)
        .Static(
            "AddEvent", [](int event, SharedBuffer data) { queues().tcp.PostBuffer(event, data); }, Scripted)
        .Static(
            "AddUdpEvent", [](int event, SharedBuffer data) { queues().udp.PostBuffer(event, data); }, Scripted);
}

}  // namespace

void NetworkManager::Describe(TypeBuilder<NetworkManager>& type) {
    using N = NetworkManager;
    type.StaticProperty("Instance", &Instance, Scripted)
        .Constant("TCPHeaderLen", TCPHeaderLen)
        .Method("OnInit", &N::OnInit, Scripted)
        .Method("Unload", &N::Unload, Scripted)
        .Method("CallMethod", &N::CallMethod, Scripted)
        .Method("SendConnect", &N::SendConnect, Scripted)
        .Static("Close", &Close, Scripted)
        .Method("SendMessage", &N::SendMessage, Scripted)
        .Method(
            "SendUdpConnect", [](N& self) { self.m_UdpSocket.UdpInit(); }, Scripted)
        .Method(
            "QuitUdpSocket", [](N& self) { self.m_UdpSocket.SocketQuit(); }, Scripted)
        .Method(
            "UdpSendMessage",
            [](N& self, ByteBuffer* buffer, int len) { self.m_UdpSocket.UdpSendMessage(buffer, len); }, Scripted)
        .Static("BrocastUIOperEvent", &BrocastUIOperEvent, Scripted)
        .Static(
            "ReadRawBuffStringNoGC", [](ByteBuffer& buffer, int len) { return buffer.ReadRawBuffer(len); }, Scripted)
        .Static("ReadRawBuffStringNoGC2", &ReadToScratch, Scripted)
        .Static("XXTEA_De", &DecipherCopy, Scripted)
        .Static("XXTEA_En", &EncipherCopy, Scripted)
        .Static("SetXXTEAKey", &SetXXTEAKey, Scripted)
        // Scripts call this spelling too, and it has never installed a key.
        .Static(
            "SetXXTeaKey", [](ByteSpan) {}, Scripted)
        .Static("OnGetCryptInfo", &OnGetCryptInfo, Scripted)
        .Method("IpToString", &IpToString, Scripted)
        .Method("StringToIp", &StringToIp, Scripted);
    DescribeQueues(type);
    DescribeScriptRequests(type);
}

NetworkManager* NetworkManager::Instance() {
    return State().instance.Get();
}

void NetworkManager::OnCreate() {
    State().instance = this;
}

void NetworkManager::OnDestroy() {
    RemoveClient();
    m_UdpSocket.SocketQuit();
    Log::Info("~NetworkManager was destroy");
}

LuaResults NetworkManager::CallMethod(std::string_view name, Varargs args) {
    return LuaScriptMgr::Instance().CallLuaFunction(Format("Network.{0}", name), args);
}

void NetworkManager::Update() {
    Drain(NetworkQueues::Get().tcp);
    Drain(NetworkQueues::Get().udp);
}

void NetworkManager::Handler::operator()(const Value& buffer) const {
    if (!caller.Call({&buffer, 1}).IsNil()) Log::Warning("Lua function {0} not exists", name);
}

const NetworkManager::Handler& NetworkManager::HandlerOf(int code) {
    Handler& handler = m_Handlers[code == Protocal::UdpNetMessage];
    if (!handler.caller) MakeCaller(handler);
    return handler;
}

void NetworkManager::MakeCaller(Handler& handler) {
    // A look-up from the host for every message would cost more than the call; the caller looks up from inside.
    LuaState* const lua = LuaScriptMgr::Instance().GetLuaState();
    handler.caller = lua ? lua->CallerOf(handler.name) : Function();
}

void NetworkManager::Drain(EventQueue& queue) {
    // The carrier of a run of slices: no script runs between two of them, so it is taken and kept once for the run.
    std::unique_ptr<Carrier> carrier;
    const ScopeExit keep([&] {
        if (carrier) KeepCarrier(std::move(carrier));
    });
    while (std::optional<QueuedEvent> event = queue.events.Dequeue()) {
        const bool data = IsData(event->cmd);
        const Handler* handler = nullptr;
        const bool known = RunLogged([&] {
            if (data) handler = &HandlerOf(event->cmd);
        });
        if (event->IsSlice()) {
            if (known && data) DeliverSlice(*handler, *event, queue.buffers, carrier);
            queue.ReleaseSlice(std::move(event->byteBuffer));
            continue;
        }
        if (carrier) KeepCarrier(std::move(carrier));  // The handlers of other events may look at a kept buffer.
        SharedBuffer& buffer = event->byteBuffer;
        if (buffer) buffer->TakeBack();
        const uint32_t loan = buffer ? buffer->Loans() : 0;
        if (known && data) {
            Deliver(*handler, buffer, queue.buffers);
        } else if (known) {
            const SocketCommandBody body{event->cmd, buffer};
            RunLogged([&] { GetFacade().SendMessageCommand(NotiConst::DISPATCH_MESSAGE, ToValue(body)); });
        }
        // The handler may have passed the buffer on, to be sent back for instance; then it is no longer ours to free.
        if (buffer && buffer->Loans() == loan) queue.buffers.Free(std::move(buffer));
    }
}

// Lua makes its value of a buffer the first time that it sees the buffer. The messages of a burst would each be new to
// it, so they all travel in one buffer, the carrier.

void NetworkManager::Deliver(const Handler& handler, const SharedBuffer& message, BufferPool& pool) {
    if (!message) return void(RunLogged([&] { handler(Value()); }));
    std::unique_ptr<Carrier> carrier = TakeCarrier(pool);
    carrier->buffer->Exchange(*message);
    if (!CallKeeping(handler, *carrier)) return;  // Passed on with the message; `message` has the carrier's stream.
    carrier->buffer->Exchange(*message);
    KeepCarrier(std::move(carrier));
}

void NetworkManager::DeliverSlice(const Handler& handler, QueuedEvent& event, BufferPool& pool,
                                  std::unique_ptr<Carrier>& carrier) {
    if (!carrier) carrier = TakeCarrier(pool);
    carrier->buffer->Refill(event.slices->Slice(event.offset, event.length));
    // Emptied at once, as if it had been given back and taken again. One that the handler has passed on is no longer
    // ours; one that it has closed is given up and not kept.
    if (!CallKeeping(handler, *carrier)) {
        carrier.reset();
    } else if (!carrier->buffer->EmptyForReuse()) {
        KeepCarrier(std::move(carrier));
    }
}

std::unique_ptr<NetworkManager::Carrier> NetworkManager::TakeCarrier(BufferPool& pool) {
    std::unique_ptr<Carrier> carrier = std::move(m_Carrier);  // A handler that drains again takes another.
    if (!carrier) {
        SharedBuffer buffer = pool.Alloc();
        Value value = ToValue(buffer);
        carrier = std::make_unique<Carrier>(std::move(buffer), std::move(value));
    }
    carrier->buffer->TakeBack();
    return carrier;
}

bool NetworkManager::CallKeeping(const Handler& handler, const Carrier& carrier) {
    const uint32_t loan = carrier.buffer->Loans();
    RunLogged([&] { handler(carrier.value); });
    return carrier.buffer->Loans() == loan;
}

void NetworkManager::KeepCarrier(std::unique_ptr<Carrier> carrier) {
    carrier->buffer->SendAway();
    // Emptied for the next message; one that the script has closed is not kept.
    if (carrier->buffer->PrepareForReuse(INT_MAX)) m_Carrier = std::move(carrier);
}

void NetworkManager::SendConnect() {
    RemoveClient();
    m_SocketClient = std::make_unique<SocketClient>();
    m_SocketClient->OnRegister();
    m_SocketClient->SendConnect();
}

void NetworkManager::Close() {
    if (NetworkManager* manager = Instance()) manager->RemoveClient();
}

void NetworkManager::RemoveClient() {
    if (const auto client = std::move(m_SocketClient)) client->OnRemove();
}

void NetworkManager::SendMessage(SharedBuffer buffer, bool needEncript) {
    if (!m_SocketClient) return Log::Error("Please Connect Server Before Send Message!!!");
    if (!buffer) throw Error("There is no message to send");
    buffer->Flush();  // A buffer that cannot be sent is the script's error, and must not cost the connection.
    if (needEncript) {
        const int length = TCPHeaderLen + frame_cipher::XXTEA_En(*buffer, State().xxteakey, TCPHeaderLen);
        buffer->SeekFromBegin(0);
        buffer->Write<int32_t, std::endian::big>(length);
        buffer->SeekFromBegin(length);
    }
    m_SocketClient->SendMessage(std::move(buffer));
}

void NetworkManager::BrocastUIOperEvent() {
    NetworkQueues::Get().tcp.Post(Protocal::UIOper);
}

void NetworkManager::SetXXTEAKey(ByteSpan key) {
    std::ranges::copy(ByteReader(key).ReadBytes(frame_cipher::kKeyLength), State().xxteakey.begin());
}

void NetworkManager::OnGetCryptInfo(Bytes data) {
    const int length = frame_cipher::XXTEA_De(data, AsBytes(Settings::Text("CryptInfoKey")));
    if (length < 0) return Log::Error("on get crypt info error!");
    const auto plain = std::make_shared<ByteBuffer>();
    plain->WriteRawBuffer(ByteSpan(data).first(length));
    plain->Write<uint8_t>(0);
    plain->SeekFromBegin(0);
    Util::CallMethodCacheFunc("Network.SetKeyInfo", plain, length);
}

}  // namespace noxa
