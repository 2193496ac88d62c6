/*
 * Sends a million small frames over loopback to a Lua function and compares the network manager's
 * way with a bare loop on one thread. Both sides call the same function and take the same bytes, a
 * window at a time: the next window is sent once the last has been delivered.
 */
#include "framework/app_const.h"
#include "framework/network/network_manager.h"
#include "harness.h"
#include "support/framework/framework_test.h"
#include "support/loopback.h"

namespace noxa::bench {
namespace {

constexpr int kFrames = 1'000'000;
constexpr int kWindow = 2'000;
constexpr size_t kFrameLength = 64;

struct Game : test::FrameworkTest {
    Game() { Boot({}); }
    void TestBody() override {}
    using FrameworkTest::Eval;
    using FrameworkTest::RunLua;
};

/// Receives, cuts and calls on one thread, with one buffer and a function that is looked up once.
void DeliverWindow(const test::LoopbackSocket& socket, const Function& handler, const SharedBuffer& buffer, std::string& bytes) {
    // Expects one whole window to be on its way, 2000 * 64 = 128,000 bytes, so that the cutting
    // below never meets half a frame.
    bytes.clear();
    while (bytes.size() < kWindow * kFrameLength) socket.Receive(bytes);
    for (ByteSpan rest = AsBytes(bytes); !rest.empty();) {
        // The length counts its own four bytes too, so it is also the step to the next frame.
        const auto length = ByteReader(rest, std::endian::big).Read<int32_t>();
        buffer->Reset();
        buffer->WriteRawBuffer(rest.first(length));
        handler(buffer);
        rest = rest.subspan(length);
    }
}

BENCH_ROW(tcp_to_lua, 1.5) {
    Game game;
    game.RunLua("count = 0 Network = {OnSocket = function() end, OnNetMessage = function() count = count + 1 end}");
    std::string window(kWindow * kFrameLength, '\0');
    // The length is a big-endian 32-bit number, so its lowest byte is the fourth: 0, 0, 0, 64.
    for (int frame = 0; frame < kWindow; ++frame) window[frame * kFrameLength + 3] = kFrameLength;

    const auto listener = test::LoopbackSocket::Listening();
    AppConst::SocketAddress = "127.0.0.1";
    AppConst::SocketPort = listener.Port();
    NetworkManager::Instance()->SendConnect();
    // Accepted before the bare socket connects, so that the two connections cannot be mixed up.
    const test::LoopbackSocket toClient = *listener.Accept();
    const auto bare = test::LoopbackSocket::ConnectedTo(listener.Port());
    const test::LoopbackSocket toBare = *listener.Accept();

    const auto ours = [&] {
        for (int sent = 0; sent < kFrames; sent += kWindow) {
            toClient.Send(window);
            while (NetworkQueues::Get().tcp.events.Count() < kWindow) std::this_thread::sleep_for(std::chrono::microseconds(300));
            game.Step();
        }
    };
    const Function handler = LuaScriptMgr::Instance().GetLuaFunction("Network.OnNetMessage");
    const auto buffer = std::make_shared<ByteBuffer>();
    std::string bytes;
    const auto floor = [&] {
        for (int sent = 0; sent < kFrames; sent += kWindow) {
            toBare.Send(window);
            DeliverWindow(bare, handler, buffer, bytes);
        }
    };

    // Connecting queues an event of its own. It is delivered here, so that the waits in the
    // windows count frames alone.
    game.StepUntil([] { return NetworkQueues::Get().tcp.events.Count() > 0; });
    game.Step();
    ours();
    // Checked before the bare side runs, since that calls the same Lua function and would add to
    // the count.
    Require(game.Eval<int>("count") == kFrames, "no frame is lost");
    // 1,000,000 / 2000 = 500 windows with ten allocations each allow fewer than 5000 for the
    // million frames.
    Require(CountAllocations(ours) < kFrames / kWindow * 10, "nothing is allocated per frame");
    // Process time, since frames reach the queue while this thread sleeps, and that work has to
    // count too.
    return Compare(ours, floor, 3, Clock::Process);
}

}  // namespace
}  // namespace noxa::bench
