/*
 * Keeps a shared array with one position and a length that never exceeds the array. Reads stop at
 * the length; writes may pass it, and enlarge the array if the stream was made by capacity.
 * Growing changes the array inside the shared object, so holders of Storage see it, whereas
 * UnshareStorage parts from them.
 */
#include "framework/network/byte_stream.h"

#include "engine/core/format.h"
#include "engine/reflect/type_builder.h"

namespace noxa {
namespace {

// Bounds the end of a write that must grow. The storage is then at most 2^30 - 1 bytes, so
// doubling it still fits the int of Capacity.
constexpr size_t kLongest = size_t{1} << 30;

}  // namespace

void ByteStream::Describe(TypeBuilder<ByteStream>& type) {
    type.Property("Position", &ByteStream::Position, Scripted)
        .Property("Length", &ByteStream::Length, Scripted)
        .Property("Capacity", &ByteStream::Capacity, Scripted);
}

ByteStream::ByteStream(size_t capacity) : m_Storage(std::make_shared<Bytes>(capacity)), m_Growable(true) {}

ByteStream::ByteStream(Bytes content)
    : m_Storage(std::make_shared<Bytes>(std::move(content))), m_Length(m_Storage->size()), m_Growable(false) {}

void ByteStream::Seek(int position) {
    if (position < 0) throw Error(Format("A stream has no position {0}", position));
    m_Position = position;
}

void ByteStream::Write(ByteSpan bytes) {
    if (bytes.empty()) return;
    Bytes& storage = *m_Storage;
    const size_t end = m_Position + bytes.size();
    Bytes old;  // Kept until the end: `bytes` may lie in it.
    if (end > storage.size()) {
        if (!m_Growable || end > kLongest) throw Error("The stream cannot grow that far");
        // With 1024 bytes of storage, 10 bytes written at 1020 end at 1030, and the storage
        // becomes 2048.
        old = std::exchange(storage, Bytes(std::max(end, 2 * storage.size())));
        std::ranges::copy(old, storage.begin());
    }
    // Clear resets only the counters, so the gap may hold old bytes.
    if (m_Position > m_Length) std::fill(storage.begin() + m_Length, storage.begin() + m_Position, 0);
    std::memmove(storage.data() + m_Position, bytes.data(), bytes.size());
    m_Position = end;
    m_Length = std::max(m_Length, end);
}

ByteSpan ByteStream::Read(size_t count) {
    count = std::min(count, Remaining());
    if (count == 0) return {};
    const ByteSpan bytes = First(static_cast<int>(m_Position + count)).subspan(m_Position);
    m_Position += count;
    return bytes;
}

std::span<uint8_t> ByteStream::First(int count) {
    // Measured against the storage, not the length; a caller that wants only content must keep its
    // count within the length.
    if (count < 0 || count > Capacity()) throw Error(Format("The stream does not hold {0} bytes", count));
    return {m_Storage->data(), static_cast<size_t>(count)};
}

void ByteStream::UnshareStorage() {
    if (m_Storage.use_count() > 1) m_Storage = std::make_shared<Bytes>(*m_Storage);
}

}  // namespace noxa
