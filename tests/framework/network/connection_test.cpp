#include <dlfcn.h>
#include <netdb.h>
#include <sys/socket.h>

#include <atomic>

#include "engine/core/threads.h"
#include "engine/os/files.h"
#include "engine/os/settings.h"
#include "engine/os/socket.h"
#include "framework/app_const.h"
#include "framework/network/socket_client.h"
#include "support/framework/framework_test.h"
#include "support/loopback.h"
#include "support/programs.h"
#include "support/unruly_server.h"

namespace noxa::test {
namespace {

/// A name that the lookup below refuses at once, counting the threads that asked for it.
constexpr const char* kUnknownHost = "unknown.invalid";
std::atomic<int> unknownHostLookups = 0;
std::atomic<int> unknownHostLookupsOnMainThread = 0;

}  // namespace
}  // namespace noxa::test

/// Stands in for the system's lookup in this program, so that the test knows which thread looked a name up.
extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** result) {
    using noxa::test::kUnknownHost;
    if (node && std::string_view(node) == kUnknownHost) {
        ++noxa::test::unknownHostLookups;
        if (noxa::MainThread::IsCurrent()) ++noxa::test::unknownHostLookupsOnMainThread;
        return EAI_NONAME;
    }
    // RTLD_NEXT finds the definition after this one, the system's; a call by name would come
    // straight back here. The static is set once, even when several threads look up at the same
    // time.
    static const auto system = reinterpret_cast<decltype(&getaddrinfo)>(dlsym(RTLD_NEXT, "getaddrinfo"));
    return system(node, service, hints, result);
}

namespace noxa::test {
namespace {

using testing::HasSubstr;

std::string Frame(std::string_view body, std::optional<int> claimedLength = {}) {
    ByteWriter writer(std::endian::big);
    // The length counts the whole frame: 4 bytes for itself, 8 for the rest of the header and the
    // body, so 'a' gives 13. A claimed length lets a test send a frame that misstates its size.
    writer.Write<int32_t>(claimedLength.value_or(12 + body.size()));
    writer.WriteText("HEADHEAD");
    writer.WriteText(body);
    return std::string(AsText(writer.Take()));
}

/// Gives up after some seconds of silence, so that a message that never leaves fails the test instead of hanging it.
std::string ReceiveAtLeast(const LoopbackSocket& peer, size_t length) {
    const timeval patience{.tv_sec = 10, .tv_usec = 0};
    setsockopt(peer.Descriptor(), SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    std::string received;
    while (received.size() < length && peer.Receive(received)) {
    }
    return received;
}

struct Connection : FrameworkTest {
    Connection() {
        Boot({});
        RunLua(R"(
            N, net, heard = NetworkManager, NetworkManager.Instance, ""
            function hear(...) for i = 1, select("#", ...) do heard = heard .. tostring((select(i, ...))) .. " " end end
            Network = {Unload = function() end}
            function Network.OnSocket(event) hear(event - Protocal.ClientBegin) end
            function Network.OnNetMessage(buffer)
                kept = buffer
                buffer:SeekFromBegin(12)
                hear(buffer:ReadRawBuffer(3) .. buffer:GetLength())
            end
            Network.OnUdpNetMessage = Network.OnNetMessage
            function message(body)
                local buffer = N.AllocSendByteBuffer()
                buffer:WriteRawBuffer("????HEADHEAD" .. body)
                return buffer
            end)");
        // The listener is declared below but initialised before this body runs, so its port is
        // already known.
        AppConst::SocketAddress = "127.0.0.1";
        AppConst::SocketPort = listener.Port();
    }

    /// Waits until the scripts have heard as much as is expected, and compares.
    void ExpectHeard(std::string_view expected) {
        // Waits by length, so wrong text of the right length ends the wait and fails the
        // comparison. The two further steps let surplus messages show; for an empty expectation
        // they are the whole wait.
        StepUntil([&] { return Eval<std::string>("heard").size() >= expected.size(); });
        Step(2);
        EXPECT_EQ(Eval<std::string>("heard"), expected);
        RunLua("heard = ''");
    }

    LoopbackSocket Connect() {
        RunLua("net:SendConnect()");
        LoopbackSocket peer = *listener.Accept();
        ExpectHeard("101 ");
        return peer;
    }

    LoopbackSocket listener = LoopbackSocket::Listening();
};

TEST_F(Connection, MessagesLeaveInOrderEncipheredOnRequest) {
    RunLua("net:SendMessage(message('early'), false)");
    EXPECT_TRUE(log.TakeError("Please Connect Server Before Send Message!!!"));

    RunLua(R"(N.SetXXTEAKey("\0\1\2\3\4\5\6\7\8\9\10\11\12\13\14\15"))");
    EXPECT_NE(LuaError("N.SetXXTEAKey('too short')"), "");
    RunLua("net:SendConnect() net:SendMessage(message('plain'), false) net:SendMessage(message('hello'), true)");
    const LoopbackSocket peer = *listener.Accept();
    const std::string expected = "????HEADHEADplain" + Frame("\xAA\xAF\xB8\x41\xEB\x3B\x71\x50");
    EXPECT_EQ(ReceiveAtLeast(peer, expected.size()), expected);
}

TEST_F(Connection, JoinedSplitAndLargeFramesReachLuaInOrder) {
    const LoopbackSocket peer = Connect();
    // 199,988 bytes and the header make 200,000. Only half of its length field goes out with the
    // first two frames, so the client has to keep two bytes until the rest arrives. The frame also
    // outgrows the receive storage, which doubles from 131072 to 262144.
    const std::string third = Frame(std::string(199'988, 'c'));
    peer.Send(Frame("a") + Frame("") + third.substr(0, 2));
    ExpectHeard("a13 12 ");
    EXPECT_EQ(Eval<int>("kept:GetLength()"), 0);
    peer.Send(third.substr(2) + Frame("d"));
    ExpectHeard("ccc200000 d13 ");
    EXPECT_THAT(ReadTextFile(SocketClient::NetLogPath()), HasSubstr("CurSize = 131072\tNewSize = 262144"));
}

TEST_F(Connection, AHandlerMaySendItsMessageBack) {
    const LoopbackSocket peer = Connect();
    // The handler passes its own buffer to the sender, after moving to the end, where writing a
    // message would have left the position. Frames of 14 bytes are not sent back, and handling
    // them in between must not disturb the echoes.
    RunLua(R"(function Network.OnNetMessage(buffer)
                  hear(buffer:GetLength())
                  buffer:SeekFromBegin(buffer:GetLength())
                  if buffer:GetLength() == 13 then net:SendMessage(buffer, false) end
              end)");
    peer.Send(Frame("a") + Frame("bc") + Frame("d") + Frame("ef"));
    ExpectHeard("13 14 13 14 ");
    const std::string expected = Frame("a") + Frame("d");
    EXPECT_EQ(ReceiveAtLeast(peer, expected.size()), expected);
}

TEST_F(Connection, AHandlersErrorIsLoggedWithItsTracebackAndTheNextMessagesStillArrive) {
    const LoopbackSocket peer = Connect();
    RunLua(R"(function Network.OnNetMessage(buffer)
                  buffer:SeekFromBegin(12)
                  local body = buffer:ReadRawBuffer(1)
                  if body == "b" then error("refused " .. body) end
                  hear(body)
              end)");
    peer.Send(Frame("a") + Frame("b") + Frame("c"));
    ExpectHeard("a c ");
    const std::vector<std::string> errors = log.TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("refused b"));
    // The traceback holds the script's own frames, under their names.
    EXPECT_THAT(errors[0], HasSubstr("stack traceback:\n\t[C]: in function 'error'\n\t[string \"test\"]:4: in function "
                                     "'Network.OnNetMessage'"));
    EXPECT_THAT(errors[0], testing::Not(HasSubstr("caller")));
    EXPECT_FALSE(log.Contains("not exists"));
}

TEST_F(Connection, AHandlerThatKeepsOrClosesItsBufferLeavesTheNextMessagesWhole) {
    const LoopbackSocket peer = Connect();
    RunLua(R"(function Network.OnNetMessage(buffer)
                  buffer:SeekFromBegin(12)
                  local body = buffer:ReadRawBuffer(1)
                  hear(body)
                  if body == "a" then storage = buffer:GetBuffer() end
                  if body == "b" then closed = buffer buffer:Close() end
              end)");
    peer.Send(Frame("a") + Frame("b") + Frame("c") + Frame("d"));
    ExpectHeard("a b c d ");
    EXPECT_EQ(Eval<int>("storage[12]"), 'a');  // The storage that the script took holds what it held then.
    EXPECT_EQ(Eval<int>("closed:GetLength()"), 0);
}

TEST_F(Connection, EachMessageGoesToTheHandlerThatItsNameGivesWhenItArrives) {
    const LoopbackSocket peer = Connect();
    // Frame a replaces the handler; b replaces the whole table, keeping OnSocket; c removes the
    // handler; d and e then find none. All five are sent together, so a handler looked up once per
    // batch would fail here.
    RunLua(R"(function Network.OnNetMessage()
                  hear("first")
                  function Network.OnNetMessage()
                      hear("second")
                      Network = {OnSocket = Network.OnSocket, OnNetMessage = function()
                          hear("third")
                          Network.OnNetMessage = nil
                      end}
                  end
              end)");
    peer.Send(Frame("a") + Frame("b") + Frame("c") + Frame("d") + Frame("e"));
    ExpectHeard("first second third ");
    EXPECT_EQ(log.Count("Lua function Network.OnNetMessage not exists"), 2);
}

TEST_F(Connection, EveryEndingButTheClientsOwnGivesItsEvents) {
    // A plain file stands where the log's folder would be, so the endings below have to be
    // reported even when that log cannot be written.
    home.Write("data/Logs", "in the way of the socket log");
    Connect().ShutDown();
    ExpectHeard("103 107 ");
    // One byte less than the header, a negative length and the largest there is: each ends the
    // connection, so the next round connects anew.
    for (const int length : {11, -1, INT32_MAX}) {
        const LoopbackSocket peer = Connect();
        peer.Send(Frame("", length));
        ExpectHeard("102 107 ");
    }

    const LoopbackSocket peer = Connect();
    RunLua("N.Close()");
    std::string received;
    EXPECT_FALSE(peer.Receive(received));
    ExpectHeard("");

    const LoopbackSocket deaf = LoopbackSocket::Bound();
    AppConst::SocketPort = deaf.Port();
    RunLua("net:SendConnect()");
    ExpectHeard("105 ");
}

TEST_F(Connection, RetryingAnUnknownHostFromTheHandlerLooksItUpOffTheMainThread) {
    AppConst::SocketAddress = kUnknownHost;
    // Here the raw event number is heard, 10 characters with its space. After the first failure
    // heard is 10 long and the handler tries again; after the second it is 20 and the handler
    // stops.
    RunLua(
        "function Network.OnSocket(event) hear(event) if #heard < 20 then net:SendConnect() end end net:SendConnect()");
    StepUntil([&] { return Eval<std::string>("heard") == "100000105 100000105 "; });
    EXPECT_GE(unknownHostLookups, 2);
    EXPECT_EQ(unknownHostLookupsOnMainThread, 0);
    EXPECT_THAT(ReadTextFile(SocketClient::NetLogPath()),
                HasSubstr("Can't DNS Host! Host = " + std::string(kUnknownHost)));
}

TEST_F(Connection, ReconnectsRaceTrafficWithoutHarm) {
    log.IgnoreErrors("Please Connect Server Before Send Message");  // Echoes of frames that came before a close.
    std::jthread server([&] {
        while (const auto peer = listener.Accept()) {
            for (int i = 0; i < 50 && peer->Send(Frame("abc")); ++i) {
            }
        }
    });
    // Echoes go out while connections are being replaced. A send that raises an error then is
    // swallowed by pcall, and 15 is the end of a 12-byte header with 3 bytes of body.
    RunLua(
        "function Network.OnNetMessage(buffer) buffer:SeekFromBegin(15) pcall(net.SendMessage, net, buffer, true) end");
    for (int round = 0; round < 100; ++round) {
        RunLua("net:SendConnect() net:SendMessage(message('x'), true)");
        if (round % 3 == 2) RunLua("N.Close()");
        Step(round % 4);
    }
    // Ends the server's Accept loop; joined first, the thread would wait for a connection that
    // never comes.
    listener.ShutDown();
    server.join();

    const LoopbackSocket fresh = LoopbackSocket::Listening();
    RunLua("N.Close() Network.OnNetMessage = function() end");
    Step();
    AppConst::SocketPort = fresh.Port();
    RunLua("heard = '' net:SendConnect()");
    ExpectHeard("101 ");
}

TEST_F(Connection, TheSamplesScriptLogsInToTheSamplesServer) {
    const std::string settings = home.Write("settings.json", R"({"CryptInfoKey": "0123456789abcdef"})");
    Settings::Load(Json::Parse(ReadTextFile(settings)));
    PythonServer server({SourcePath("tools/servers/game_server.py"), settings});
    RunLua(Format("Server = (function() {0} end)()", ReadTextFile(SourcePath("sample/lua/net/server.lua"))));
    RunLua(Format("Server.Connect('localhost', {0}, '艾拉')", server.Port()));
    // A misspelt message is named, and what comes after it still happens.
    RunLua(R"(Server.On(Server.Welcom, function() hear("wrong") end)
              Server.On(Server.Welcome, function(body) Server.Send(Server.Chat, body) end)
              Server.On(Server.Chat, function(body) hear(body.text) end))");
    ExpectHeard("Welcome to the meadow, 艾拉. ");
    EXPECT_THAT(log.TakeErrors(), testing::ElementsAre(HasSubstr("The game server has no message Server.Welcom")));
    EXPECT_EQ(server.ReadLine(), "login 艾拉");

    // A send that fails gives its buffer back to the pool, and the next one takes it.
    RunLua(R"(Server.Send(Server.Mov, {})
              taken = N.AllocSendByteBuffer() N.FreeSendByteBuffer(taken)
              Server.Send(Server.Chat, {text = function() end})
              again = N.AllocSendByteBuffer() N.FreeSendByteBuffer(again))");
    EXPECT_TRUE(Eval<bool>("rawequal(taken, again)"));
    EXPECT_THAT(log.TakeErrors(), testing::ElementsAre(HasSubstr("The game server has no message Server.Mov"),
                                                       HasSubstr("Sending Chat: ")));

    // Neither end drops an unknown message without a word.
    RunLua(R"(local buffer = N.AllocSendByteBuffer()
              buffer:WriteIntToNetwork(0) buffer:WriteIntToNetwork(42) buffer:WriteIntToNetwork(0) buffer:WriteRawBuffer("{}")
              net:SendMessage(buffer, true)
              local arrived = N.AllocRecvByteBuffer()
              arrived:WriteIntToNetwork(14) arrived:WriteIntToNetwork(43) arrived:WriteIntToNetwork(0) arrived:WriteRawBuffer("{}")
              arrived:SeekFromBegin(0)
              Network.OnNetMessage(arrived))");
    // A hand-built message holds its length, its number and one more integer, then the text. 14 is
    // 12 plus the two bytes of {}; on the way out the length may be 0, since the enciphering send
    // writes it.
    EXPECT_EQ(server.ReadLine(), "passed over the unknown message 42");
    EXPECT_EQ(log.Count("The game server sent the unknown message 43; it is passed over"), 1);

    // The stall by the well sells through the server, which keeps the purse.
    RunLua(R"(Server.On(Server.Bought, function(body) hear(body.item, body.coins, body.refused) end)
              for _, item in ipairs({"Herb", "Potion", "Potion", "Potion", "Potion", "Sword"}) do
                  Server.Send(Server.Buy, {item = item})
              end)");
    // A potion costs 30, so the coins go 115, 85, 55, 25. The fourth is refused with the coins
    // unchanged, and so is the sword.
    ExpectHeard("Herb 115 nil Potion 85 nil Potion 55 nil Potion 25 nil Potion 25 not enough coins Sword 25 not sold here ");

    RunLua("N.OnGetCryptInfo('12345')");
    EXPECT_TRUE(log.TakeError("on get crypt info error!"));
}

TEST_F(Connection, OnlyTheServersWholeDatagramFramesArrive) {
    log.IgnoreErrors("Succesfully binded to port");
    Socket server(EndPoint::Family::IPv4, Socket::Kind::Datagram);
    Socket stranger(EndPoint::Family::IPv4, Socket::Kind::Datagram);
    AppConst::UdpSocketPort = server.BindAnyPort();
    AppConst::UdpSocketAddress = "localhost";
    EXPECT_THAT(LuaError("net:SendUdpConnect()"), HasSubstr("not an IP address"));
    AppConst::UdpSocketAddress = "127.0.0.1";

    for (int opening = 0; opening < 2; ++opening) {
        // The first send comes before the socket is open and has no effect. The second sends 6
        // bytes of a 13-byte frame, so the first datagram to arrive has 6. Opening again after
        // quitting has to work the same way.
        RunLua("net:UdpSendMessage(message(''), 1) net:SendUdpConnect() net:UdpSendMessage(message('x'), 6)");
        std::array<uint8_t, 64> datagram;
        EndPoint client;
        ASSERT_EQ(server.ReceiveFrom(datagram, client), 6u);
        stranger.SendTo(AsBytes(Frame("bad")), client);
        // A zero length ends its datagram, even with a good frame behind it; 99 claims more than
        // has come; the last datagram gives its two whole frames and drops the odd byte. The
        // stranger's frame is well formed but comes from another address.
        for (const std::string& bytes :
             {Frame("bad", 0) + Frame("bad"), Frame("bad", 99), Frame("a") + Frame("bb") + "\1"}) {
            server.SendTo(AsBytes(bytes), client);
        }
        ExpectHeard("a13 bb14 ");
        RunLua("net:QuitUdpSocket()");
    }
}

TEST_F(Connection, InterfaceEventsAndAddresses) {
    // The event is heard after the two conversions although it was raised first, since it waits
    // for a later step. The address has its first part highest: 200 * 2^24 + 1 * 2^16 + 2 * 2^8 +
    // 3 = 3355509251, beyond a signed 32-bit integer.
    RunLua("N.BrocastUIOperEvent() hear(net:StringToIp('200.1.2.3'), net:IpToString(3355509251))");
    ExpectHeard("3355509251 200.1.2.3 108 ");
}

TEST_F(Connection, WebRequestsReachTheServerAndCallBack) {
    UnrulyServer server;
    server.Serve("/ok", {.body = "fine"});
    SetGlobal("url", server.Url("ok"));
    SetGlobal("file", home.Write("shot.png", "PIXELS"));
    const auto last = [&] { return server.Requests().back(); };

    RunLua("N.HttpPost(url, hear)");
    ExpectHeard("fine nil ");
    EXPECT_EQ(last().method, "GET");
    RunLua("N.HttpPostData(url .. 'no', 'text', function(_, error) hear(error:find('404') ~= nil) end)");
    ExpectHeard("true ");
    EXPECT_EQ(last().body, "text");

    // One of the two BeginPost calls brings the server's answer; the other calls back first, with
    // empty text. A header added twice keeps its first value, so the last character compared below
    // is 1.
    RunLua(R"(N.PreparePost() N.AddPostInt("n", 7) N.AddPostString("s", "a&b") N.AddPostHeader("A", "1")
              N.AddPostHeader("A", "2") N.BeginPost(url, hear) N.BeginPost(url, hear))");
    ExpectHeard(" nil fine nil ");
    EXPECT_TRUE(log.TakeError("Already have same key: A"));
    EXPECT_EQ(last().body + last().headers["a"], "n=7&s=a%26b1");

    // The missing file calls back with an error text. Success gives an empty error here, where the
    // calls above give nil.
    RunLua("N.PostFile(url, file .. 'no', 'shot', 'image/png', hear) N.PostFile(url, file, 'shot', 'image/png', hear)");
    ExpectHeard(" no file fine  ");
    EXPECT_THAT(last().body, HasSubstr("image/png\r\n\r\nPIXELS"));
}

}  // namespace
}  // namespace noxa::test
