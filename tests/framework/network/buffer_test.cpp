/*
 * Checks the byte buffers, event queues and frame cipher beneath the network code, from Lua for
 * what scripts call and from C++ for the rest. A buffer has one position that writing and reading
 * both move, so a test that reads back what it wrote first seeks to the start. Buffers go from a
 * pool to a user and back, and one batch may serve several queued slices, so several tests watch
 * when storage is handed on.
 */
#include <sys/resource.h>

#include "engine/os/settings.h"
#include "framework/network/frame_cipher.h"
#include "framework/network/network_queues.h"
#include "framework/types.h"
#include "support/folders.h"
#include "support/programs.h"
#include "support/script/lua_fixture.h"

namespace noxa::test {
namespace {

using testing::HasSubstr;

struct Buffers : LuaTest {
    Buffers() { RegisterFrameworkTypes(TypeRegistry::Get()); }
};

TEST_F(Buffers, EachWriteHasItsByteOrderAndItsInverse) {
    // Plain integers go low byte first, so 0xFF34 becomes 34ff, while the ToNetwork forms, floats
    // and doubles go high byte first. Text carries a two-byte count of bytes, not characters: '汉'
    // is 3. A buffer carries a four-byte count. The long is given as text because a Lua number, a
    // double, cannot hold 7 * 2^60 + 1 exactly.
    const std::array<const char*, 4> cases[] = {
        {"WriteShort", "ReadShort", "0xFF34", "34ff"},
        {"WriteShortToNetwork", "ReadShortFromNetwork", "-2", "fffe"},
        {"WriteInt", "ReadInt", "1", "01000000"},
        {"WriteUint", "ReadUint", "0xFFFFFFFE", "feffffff"},
        {"WriteIntToNetwork", "ReadIntFromNetwork", "1", "00000001"},
        {"WriteLong", "ReadLong", "Engine.Int64.New('8070450532247928833')", "0100000000000070"},
        {"WriteLongToNetwork", "ReadLongFromNetwork", "258", "0000000000000102"},
        {"WriteFloat", "ReadFloat", "1", "3f800000"},
        {"WriteDouble", "ReadDouble", "-2", "c000000000000000"},
        {"WriteString", "ReadString", "'汉'", "0300e6b189"},
        {"WriteBuffer", "ReadBuffer", "'a\\0'", "020000006100"},
    };
    for (const auto& [write, read, value, hex] : cases) {
        RunLua(Format("b = ByteBuffer.New() b:{0}({1}) b:SeekFromBegin(0)", write, value));
        EXPECT_EQ(ToHex(Eval<Bytes>("b:ToBytes()")), hex) << write;
        EXPECT_TRUE(Eval<bool>(Format("b:GetContentLength() == 0 and b:{0}() == {1}", read, value))) << read;
    }
}

TEST_F(Buffers, CountsFromTheWireAreNotTrusted) {
    // The count says 2147483647, but two bytes follow, and those two are the result. The calls in
    // the loop below raise an error instead; 65536 is one more than a two-byte count can state.
    EXPECT_EQ(Eval<std::string>(R"(ByteBuffer.New("\255\255\255\127ab"):ReadBuffer())"), "ab");
    EXPECT_EQ(Eval<std::string>(R"(NetworkManager.ReadRawBuffStringNoGC(ByteBuffer.New("ab"), 2e9))"), "ab");
    for (const char* call : {R"(ByteBuffer.New("\255\255\255\255"):ReadBytes())", R"(ByteBuffer.New("abc"):ReadInt())",
                             R"(ByteBuffer.New("abc"):ToBytes())", R"(ByteBuffer.New():WriteString(("x"):rep(65536)))",
                             R"(NetworkManager.ReadRawBuffStringNoGC2(ByteBuffer.New("ab"), 3))"}) {
        EXPECT_NE(LuaError(call), "") << call;
    }
}

TEST_F(Buffers, NativeModulesReadTheScratchAreaOnlyAsFarAsTheLastReadFilledIt) {
    // Gives the script an address in shared scratch memory in place of a string. Two bytes were
    // read, so asking for a third is refused, although the source had six.
    RunLua(R"(N, pb = NetworkManager, require("protobuf_c")
        first = N.ReadRawBuffStringNoGC2(ByteBuffer.New("abcdef"), 2))");
    // Past the address check, decoding stops at the unknown type.
    EXPECT_THAT(LuaError("pb.decode('Nothing', first, 2)"), HasSubstr("Nothing is not registered"));
    EXPECT_THAT(LuaError("pb.decode('Nothing', first, 3)"), HasSubstr("no bytes that the host lent out"));

    // A read longer than the scratch area moves it, and the old address leads nowhere.
    RunLua("size = 11 * 2^20; moved = N.ReadRawBuffStringNoGC2(ByteBuffer.New(('x'):rep(size)), size)");
    EXPECT_THAT(LuaError("pb.decode('Nothing', first, 2)"), HasSubstr("no bytes that the host lent out"));
    EXPECT_THAT(LuaError("pb.decode('Nothing', moved, size)"), HasSubstr("Nothing is not registered"));
}

TEST_F(Buffers, PackedContentIsAStandardZip) {
    RunLua(
        "b = ByteBuffer.New() b:WriteRawBuffer('steps') packed = b:EncodeData() c = ByteBuffer.New() "
        "c:DecodeData(packed)");
    EXPECT_EQ(Output({"unzip", "-p", home.Write("packed.zip", AsText(Eval<Bytes>("packed"))), "Recordings"}), "steps");
    EXPECT_EQ(Eval<std::string>("c:ReadRawBuffer(99) .. b:GetPosition()"), "steps5");
    RunLua("c:DecodeData('junk')");
    EXPECT_TRUE(log.TakeError("DecodeData Errror!"));
}

/// The largest amount of memory that the process has held so far.
int64_t PeakBytes() {
    // ru_maxrss counts kilobytes on Linux. The peak never falls, so a difference shows only growth
    // beyond what the process had reached before.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return int64_t{usage.ru_maxrss} * 1024;
}

TEST_F(Buffers, UnpackingMoreThanTheLimitIsALuaErrorAndLeavesTheBufferAlone) {
    const TempFolder folder;
    // 600 MiB of zeros in some 600 KB, as its headers honestly state.
    Output({"python3", "-c",
            "import sys, zipfile\n"
            "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED, compresslevel=9) as z:\n"
            "    with z.open('Recordings', 'w') as entry:\n"
            "        for i in range(600): entry.write(bytes(1 << 20))\n",
            folder / "zeros.zip"});
    SetGlobal("zeros", folder.Read("zeros.zip"));
    RunLua("b = ByteBuffer.New() b:WriteRawBuffer('kept') b:SeekFromBegin(0)");

    const int64_t peakBefore = PeakBytes();
    EXPECT_THAT(LuaError("b:DecodeData(zeros)"), HasSubstr("more than the 67108864 bytes allowed"));
    // Half of the 64 MiB limit: the refusal has to come before the content is unpacked as far as
    // the limit.
    EXPECT_LT(PeakBytes() - peakBefore, int64_t{32} << 20);
    EXPECT_EQ(Eval<std::string>("b:ReadRawBuffer(99)"), "kept");

    const std::string small =
        Output({"sh", "-c", "head -c 5000 /dev/zero > Recordings && zip -q - Recordings"}, folder.Path());
    SetGlobal("small", small);
    RunLua("c = ByteBuffer.New() c:DecodeData(small)");
    EXPECT_EQ(Eval<int>("c:GetLength()"), 5000);
    // The limit is read when decoding, so the archive that has just been unpacked is now refused,
    // by one byte.
    Settings::Set("ScriptDecodeLimit", "4999");
    EXPECT_THAT(LuaError("ByteBuffer.New():DecodeData(small)"), HasSubstr("more than the 4999 bytes allowed"));
}

TEST_F(Buffers, AFreedBufferIsPooledOnceAndALargeOneNever) {
    RunLua(R"(N = NetworkManager
        small, large = N.AllocSendByteBuffer(), N.AllocSendByteBuffer()
        large:WriteRawBuffer(("x"):rep(8000))
        N.FreeSendByteBuffer(large) N.FreeSendByteBuffer(small) N.FreeSendByteBuffer(small))");
    EXPECT_THAT(LuaError("small:WriteInt(1)"), HasSubstr("handed back"));
    // Only small went into the pool, and once despite being freed twice. Alloc therefore gives
    // small back first and then something new; a second entry would hand the same buffer to two
    // users.
    EXPECT_TRUE(Eval<bool>("N.AllocSendByteBuffer() == small"));
    RunLua("third = N.AllocSendByteBuffer() small:WriteInt(1)");
    EXPECT_TRUE(Eval<bool>("third ~= small and third ~= large"));
}

TEST(RingBuffer, DropsWhenFullAndKeepsItsOrderAroundTheEnd) {
    RingBuffer<int> ring(3);
    for (const int value : {1, 2, 3, 4}) ring.Enqueue(value);
    EXPECT_EQ(ring.Dequeue(), 1);
    ring.Enqueue(5);
    // 2, 3 and 5 follow, since 4 found the ring full. The 0 is the default value that an empty
    // ring gives.
    for (const int value : {2, 3, 5, 0}) EXPECT_EQ(ring.Dequeue(), value);

    // A burst that wraps around the end and does not all fit.
    ring.Enqueue(6);
    ring.Enqueue(7);
    EXPECT_EQ(ring.Dequeue(), 6);
    EXPECT_EQ(ring.EnqueueEach(5, [](size_t i) { return 10 + static_cast<int>(i); }), 2u);
    for (const int value : {7, 10, 11, 0}) EXPECT_EQ(ring.Dequeue(), value);
}

TEST(EventQueue, ABurstThatPartlyFitsKeepsItsBufferUntilItsLastStoredSlice) {
    EventQueue queue;
    // Two free slots are left, so of the four slices only 'a' and 'bc' are stored.
    const size_t others = kNetworkRingCapacity - 2;
    for (size_t i = 0; i < others; ++i) queue.Post(1);
    queue.PostSlices(2, AsBytes(std::string_view("abcdefghij")), std::array<uint32_t, 4>{1, 2, 3, 4});
    for (size_t i = 0; i < others; ++i) queue.events.Dequeue();

    QueuedEvent first = *queue.events.Dequeue();
    QueuedEvent second = *queue.events.Dequeue();
    EXPECT_FALSE(queue.events.Dequeue());
    EXPECT_EQ(AsText(first.slices->Slice(first.offset, first.length)), "a");
    queue.ReleaseSlice(std::move(first.byteBuffer));
    EXPECT_EQ(AsText(second.slices->Slice(second.offset, second.length)), "bc");
    const ByteBuffer* const batch = second.slices;
    // The last stored slice gives the batch back to the pool. The two that were dropped must not
    // be waited for, or it would never return.
    queue.ReleaseSlice(std::move(second.byteBuffer));
    EXPECT_EQ(queue.batches.Alloc().get(), batch);
}

TEST(FrameCipher, GivesTheServersBytes) {
    const Bytes key{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const std::pair<std::string_view, const char*> cases[] = {{"hello", "aaafb841eb3b7150"},
                                                              {"ABCDEFGH", "724fa89114bfb2463d45eff6be509943"}};
    for (const auto& [body, hex] : cases) {
        ByteBuffer buffer;
        buffer.WriteRawBuffer(AsBytes(body));
        frame_cipher::XXTEA_En(buffer, key, 0);
        Bytes block = buffer.ToBytes();
        EXPECT_EQ(ToHex(block), hex);
        EXPECT_EQ(frame_cipher::XXTEA_De(std::span(block).first(4), key), -1);
        EXPECT_THROW(frame_cipher::XXTEA_De(block, ByteSpan(key).first(15)), Error);
        // Works in place and returns the length of the body without its padding. The refusals
        // before it must therefore leave the block as it was, and a second pass over what is now
        // plain text gives -1.
        const int length = frame_cipher::XXTEA_De(block, key);
        EXPECT_EQ(AsText(block).substr(0, length), body);
        EXPECT_EQ(frame_cipher::XXTEA_De(block, key), -1);
    }
}

}  // namespace
}  // namespace noxa::test
