#pragma once

#include <algorithm>
#include <bit>
#include <memory>
#include <optional>
#include <string>

#include "framework/network/byte_stream.h"

namespace noxa {

/// The buffer in which every game-server message travels. Integers are little-endian unless their operation says
/// "Network"; floats and doubles are big-endian.
///
/// A buffer belongs to one thread at a time. Once the main thread has given it to a pool, a queue or a socket it is
/// away: to a script that has kept it, it looks empty and refuses every read and write.
class ByteBuffer {
public:
    static void Describe(TypeBuilder<ByteBuffer>& type);

    /// Empty, for writing and reading.
    ByteBuffer() : m_Stream(std::in_place, 1024) {}
    /// For reading the given bytes; without any, empty and for writing only.
    explicit ByteBuffer(std::optional<Bytes> data);

    /// Reads of a fixed width throw `Error` past the end.
    template <class T, std::endian Order = std::endian::little>
    T Read() {
        return ByteReader(ReadRawBuffer(sizeof(T)), Order).Read<T>();
    }
    template <class T, std::endian Order = std::endian::little>
    void Write(T value) {
        auto bytes = std::bit_cast<std::array<uint8_t, sizeof value>>(value);
        if (Order != std::endian::native) std::ranges::reverse(bytes);
        WriteRawBuffer(bytes);
    }

    /// With a 16-bit count in front; a longer text is refused.
    void WriteString(std::string_view text);
    /// With a 32-bit count in front.
    void WriteBuffer(ByteSpan bytes);
    void WriteRawBuffer(ByteSpan bytes) { Writer().Write(bytes); }
    /// Makes these bytes all of its content, for reading from the start.
    void Refill(ByteSpan bytes) { Writer().Assign(bytes); }

    /// These give what is there when less remains, as a view that is good until the next write.
    std::string_view ReadString() { return AsText(ReadRawBuffer(Read<uint16_t>())); }
    ByteSpan ReadBuffer() { return ReadRawBuffer(Read<int32_t>()); }
    ByteSpan ReadRawBuffer(int readLen);
    /// Into the start of an array of the caller's.
    void ReadRawBytes(Bytes& dst, int readLen);

    int GetCapacity() { return IsAway() ? 0 : GetStream().Capacity(); }
    int GetPosition() { return IsAway() ? 0 : GetStream().Position(); }
    int GetLength() { return IsAway() ? 0 : GetStream().Length(); }
    /// How much of it is sent: up to the position if it can be written, else all.
    int GetContentLength() { return m_HasWriter ? GetPosition() : GetLength(); }
    void SeekFromBegin(int offset) { GetStream().Seek(offset); }
    void Reset() { GetStream().Clear(); }
    /// The buffer is unusable afterwards.
    void Close();
    void Flush() { Writer(); }

    Bytes ToBytes();
    std::shared_ptr<Bytes> GetBuffer() { return Writer().Storage(); }
    ByteStream& GetStream();

    /// The content as a zip container, and back. Failures are logged, not thrown, except that unpacking more than
    /// `GP_Coder::ScriptDecodeLimit()` throws `DecodeLimitError` and leaves the buffer as it was.
    Bytes EncodeData();
    void DecodeData(ByteSpan encodedBuffer);

    /// The main thread gives the buffer up; false if it is away already.
    bool SendAway();
    void TakeBack() { m_Away = false; }
    /// How often it has been given up.
    uint32_t Loans() const { return m_Loans; }
    /// Empties a buffer that is away. False if it is closed, not of the common form, or larger than `largest`.
    bool PrepareForReuse(int largest);
    /// Empties it for another message without giving it up, as giving it up and preparing it would: whoever holds its
    /// storage keeps a copy of their own. False if it is closed or not of the common form.
    bool EmptyForReuse();
    /// Trades content, position and form with another buffer; whoever holds either still holds the same object.
    void Exchange(ByteBuffer& other);
    /// Part of the content, also of a buffer that is away: for the queue that holds it then. Throws `Error` past the
    /// length.
    ByteSpan Slice(size_t offset, size_t length) {
        if (!m_Stream || offset + length > static_cast<size_t>(m_Stream->Length())) RefuseSlice(offset, length);
        return m_Stream->Content().subspan(offset, length);
    }

private:
    bool IsAway() const;
    [[noreturn]] static void RefuseSlice(size_t offset, size_t length);
    ByteStream& Writer();

    std::optional<ByteStream> m_Stream;
    uint32_t m_Loans = 0;
    bool m_HasWriter = true;
    bool m_HasReader = true;
    bool m_Away = false;  // Only the main thread changes it, and only while no other has the buffer.
};

using SharedBuffer = std::shared_ptr<ByteBuffer>;

}  // namespace noxa
