/*
 * Reads and writes typed values at the single position of a ByteStream, and describes these
 * operations for scripts. Reads and writes reach the stream through GetStream, which refuses a
 * closed buffer and, on the main thread, one that is away; writes pass Writer first, which also
 * wants a writer. SendAway and TakeBack mark who has the buffer, while the reuse methods and
 * Exchange work on the stream directly, since they must also serve a buffer that is away.
 */
#include "framework/network/byte_buffer.h"

#include "engine/core/log.h"
#include "engine/core/threads.h"
#include "engine/reflect/type_builder.h"
#include "resources/coders/coder.h"

namespace noxa {
namespace {

constexpr std::endian kBig = std::endian::big;

template <class T, std::endian Order = std::endian::little>
void DescribeNumber(TypeBuilder<ByteBuffer>& type, const std::string& name) {
    // Only big-endian integers get the suffix: int32_t with kBig gives WriteIntToNetwork, while
    // float with kBig stays WriteFloat. So the second Short, Int and Long below do not clash with
    // the first.
    const bool network = Order == kBig && std::is_integral_v<T>;
    type.Method("Write" + name + (network ? "ToNetwork" : ""), &ByteBuffer::Write<T, Order>, Scripted)
        .Method("Read" + name + (network ? "FromNetwork" : ""), &ByteBuffer::Read<T, Order>, Scripted);
}

Bytes Copy(ByteSpan bytes) {
    return {bytes.begin(), bytes.end()};
}

// The offset counts in the source array; the bytes land at the buffer's own position.
void WriteSlice(ByteBuffer& buffer, ByteSpan bytes, int offset, int count) {
    ByteReader reader(bytes);
    reader.Seek(offset);
    buffer.WriteRawBuffer(reader.ReadBytes(count));
}

}  // namespace

void ByteBuffer::Describe(TypeBuilder<ByteBuffer>& type) {
    using B = ByteBuffer;
    DescribeNumber<uint8_t>(type, "Byte");
    DescribeNumber<uint16_t>(type, "Short");
    DescribeNumber<int32_t>(type, "Int");
    DescribeNumber<uint32_t>(type, "Uint");
    DescribeNumber<int64_t>(type, "Long");
    DescribeNumber<float, kBig>(type, "Float");
    DescribeNumber<double, kBig>(type, "Double");
    DescribeNumber<int16_t, kBig>(type, "Short");
    DescribeNumber<int32_t, kBig>(type, "Int");
    DescribeNumber<int64_t, kBig>(type, "Long");
    // ReadBytes and the ReadRawBytes that takes only a length return copies, while ReadBuffer and
    // ReadRawBuffer return the view itself.
    type.Constructor<>()
        .Constructor<std::optional<Bytes>>()
        .Method("WriteString", &B::WriteString, Scripted)
        .Method("WriteBytes", &B::WriteBuffer, Scripted)
        .Method("WriteBuffer", &B::WriteBuffer, Scripted)
        .Method("WriteRawBytes", &B::WriteRawBuffer, Scripted)
        .Method("WriteRawBytes", &WriteSlice, Scripted)
        .Method("WriteRawBuffer", &B::WriteRawBuffer, Scripted)
        .Method("ReadString", &B::ReadString, Scripted)
        .Method("ReadBytes", [](B& self) { return Copy(self.ReadBuffer()); }, Scripted)
        .Method("ReadBuffer", &B::ReadBuffer, Scripted)
        .Method("ReadRawBytes", [](B& self, int readLen) { return Copy(self.ReadRawBuffer(readLen)); }, Scripted)
        .Method("ReadRawBytes", &B::ReadRawBytes, Scripted)
        .Method("ReadRawBuffer", &B::ReadRawBuffer, Scripted)
        .Method("ReadRawBufferNoGC", &B::ReadRawBytes, Scripted)
        .Method("GetCapacity", &B::GetCapacity, Scripted)
        .Method("GetPosition", &B::GetPosition, Scripted)
        .Method("GetLength", &B::GetLength, Scripted)
        .Method("GetContentLength", &B::GetContentLength, Scripted)
        .Method("SeekFromBegin", &B::SeekFromBegin, Scripted)
        .Method("Reset", &B::Reset, Scripted)
        .Method("Close", &B::Close, Scripted)
        .Method("Flush", &B::Flush, Scripted)
        .Method("ToBytes", &B::ToBytes, Scripted)
        .Method("GetBuffer", &B::GetBuffer, Scripted)
        // A copy: a live view could be read while a socket thread has the buffer.
        .Method("GetStream", [](B& self) { return self.GetStream(); }, Scripted)
        .Method("EncodeData", &B::EncodeData, Scripted)
        .Method("DecodeData", &B::DecodeData, Scripted);
}

// Given bytes make a buffer with a reader only, over a stream that cannot grow; no bytes make one
// with a writer only, whose stream starts at capacity 0 and grows with the first write.
ByteBuffer::ByteBuffer(std::optional<Bytes> data) : m_HasWriter(!data), m_HasReader(data) {
    data ? m_Stream.emplace(std::move(*data)) : m_Stream.emplace(0);
}

// Only the main thread is refused; another thread that has been given the buffer works on it while
// the mark is set.
bool ByteBuffer::IsAway() const {
    return m_Away && MainThread::IsCurrent();
}

ByteStream& ByteBuffer::GetStream() {
    if (IsAway()) throw Error("The buffer has been handed back to the network");
    if (!m_Stream) throw Error("The buffer is closed");
    return *m_Stream;
}

ByteStream& ByteBuffer::Writer() {
    if (!m_HasWriter) throw Error("The buffer has no writer");
    return GetStream();
}

void ByteBuffer::WriteString(std::string_view text) {
    // Checked before the count is written, so a refused text leaves the buffer unchanged. "abc"
    // becomes 03 00 and its three bytes, and moves the position by 5.
    if (text.size() > UINT16_MAX) throw Error(Format("A text of {0} bytes is too long for a message", text.size()));
    Write(static_cast<uint16_t>(text.size()));
    WriteRawBuffer(AsBytes(text));
}

void ByteBuffer::WriteBuffer(ByteSpan bytes) {
    // Copied first if it is this buffer's own storage, which writing the count may move.
    const Bytes own = bytes.data() == GetBuffer()->data() ? Copy(bytes) : Bytes();
    Write(static_cast<int32_t>(bytes.size()));
    // An empty copy means that the bytes lie elsewhere or that there are none; the caller's view
    // is still good in both cases.
    WriteRawBuffer(own.empty() ? bytes : own);
}

ByteSpan ByteBuffer::ReadRawBuffer(int readLen) {
    if (!m_HasReader) throw Error("The buffer has no reader");
    // The stream takes an unsigned count, so -1 would become a huge one and be cut down to
    // everything that remains.
    if (readLen < 0) throw Error(Format("{0} bytes cannot be read", readLen));
    return GetStream().Read(readLen);
}

void ByteBuffer::ReadRawBytes(Bytes& dst, int readLen) {
    // What counts is the number of bytes that will really be copied: asking for 10 with 4 left
    // fits an array of 4. The check precedes the read, so a refusal leaves the position alone.
    if (readLen > 0 && std::min<size_t>(readLen, GetStream().Remaining()) > dst.size()) {
        throw Error(Format("{0} bytes do not fit an array of {1}", readLen, dst.size()));
    }
    std::ranges::copy(ReadRawBuffer(readLen), dst.begin());
}

void ByteBuffer::Close() {
    // On the main thread, closing a buffer that is away does nothing, so the stream stays for
    // whoever has it now.
    if (!IsAway()) m_Stream.reset();
}

Bytes ByteBuffer::ToBytes() {
    return Copy(Writer().First(GetLength()));
}

Bytes ByteBuffer::EncodeData() {
    try {
        Bytes packed;
        // Packs everything up to the length, wherever the position is, and needs no writer. A
        // closed buffer throws inside the try as well, and so ends as a log line and an empty
        // result.
        GP_Coder::Get(GP_CodeType::Zip)->Encode(GetStream().First(GetLength()), packed, "Recordings");
        return packed;
    } catch (const std::exception& error) {
        Log::Error("[CS]ByteBuffer EncodeData Errror! Exception = {0}", error.what());
        return {};
    }
}

void ByteBuffer::DecodeData(ByteSpan encodedBuffer) {
    try {
        SeekFromBegin(0);
        const auto coder = GP_Coder::Get(GP_CodeType::Zip);
        coder->DecodeLimit = GP_Coder::ScriptDecodeLimit();
        // Unpacked aside, so that a coder that throws leaves the stored bytes untouched.
        Bytes unpacked;
        coder->Encode(encodedBuffer, unpacked);
        GetStream().Write(unpacked);
        // The write leaves the position behind the unpacked bytes; reading has to start at the
        // first.
        SeekFromBegin(0);
    } catch (const DecodeLimitError&) {
        throw;  // The script asked for more than it may have, which it should hear of rather than find an empty buffer.
    } catch (const std::exception& error) {
        Log::Error("[CS]ByteBuffer DecodeData Errror! Exception = {0}", error.what());
    }
}

bool ByteBuffer::SendAway() {
    if (m_Away) return false;
    // A script may still hold the array from GetBuffer. It keeps the old one, and the next holder
    // works on a copy that the script cannot change.
    if (m_Stream) m_Stream->UnshareStorage();
    // Callers compare this count before and after a handler runs; a buffer given up and taken back
    // meanwhile still shows a difference.
    ++m_Loans;
    return m_Away = true;
}

bool ByteBuffer::PrepareForReuse(int largest) {
    // Uses the stream itself, as GetStream would throw on the main thread for a buffer that is
    // away.
    if (!m_Stream) return false;
    m_Stream->Clear();
    // A buffer made over given bytes has no writer and fails here. It has been emptied all the
    // same.
    return m_HasWriter && m_HasReader && m_Stream->Capacity() <= largest;
}

bool ByteBuffer::EmptyForReuse() {
    if (!m_Stream) return false;
    // Neither the away mark nor the loan count changes, so a comparison of loans sees no
    // hand-over.
    m_Stream->UnshareStorage();
    m_Stream->Clear();
    return m_HasWriter && m_HasReader;
}

void ByteBuffer::RefuseSlice(size_t offset, size_t length) {
    throw Error(Format("The buffer holds no bytes {0} to {1}", offset, offset + length));
}

void ByteBuffer::Exchange(ByteBuffer& other) {
    // The away mark and the loan count stay behind: they tell who holds the object, not what is in
    // it.
    std::swap(m_Stream, other.m_Stream);
    std::swap(m_HasWriter, other.m_HasWriter);
    std::swap(m_HasReader, other.m_HasReader);
}

}  // namespace noxa
