#pragma once

#include <cstring>
#include <memory>

#include "engine/core/bytes.h"
#include "engine/core/object.h"

namespace noxa {

/// Bytes in memory with one position for reading and writing. Its storage may be longer than its content.
class ByteStream {
public:
    static void Describe(TypeBuilder<ByteStream>& type);

    /// Empty, and growing as needed.
    explicit ByteStream(size_t capacity);
    /// Over given bytes, and unable to grow.
    explicit ByteStream(Bytes content);

    int Position() const { return static_cast<int>(m_Position); }
    int Length() const { return static_cast<int>(m_Length); }
    int Capacity() const { return static_cast<int>(m_Storage->size()); }
    size_t Remaining() const { return m_Length > m_Position ? m_Length - m_Position : 0; }
    /// It may lie past the end; a write there fills the gap with zeros.
    void Seek(int position);
    void Clear() { m_Position = m_Length = 0; }

    void Write(ByteSpan bytes);
    /// Makes these bytes all of its content, with the position at the start.
    void Assign(ByteSpan bytes) {
        if (bytes.size() > m_Storage->size()) {
            Clear();
            Write(bytes);
        } else if (!bytes.empty()) {
            std::memmove(m_Storage->data(), bytes.data(), bytes.size());
        }
        m_Length = bytes.size();
        m_Position = 0;
    }
    /// Up to `count` bytes; the view is good until the next write.
    ByteSpan Read(size_t count);
    /// The first `count` bytes of the storage. Throws `Error` if it has fewer.
    std::span<uint8_t> First(int count);

    /// The bytes from the start to the length.
    ByteSpan Content() const { return {m_Storage->data(), m_Length}; }
    /// The storage itself, which a script may hold and change.
    std::shared_ptr<Bytes> Storage() const { return m_Storage; }
    /// Leaves whoever holds the storage with a copy of their own.
    void UnshareStorage();

private:
    std::shared_ptr<Bytes> m_Storage;
    size_t m_Position = 0;
    size_t m_Length = 0;
    bool m_Growable;
};

}  // namespace noxa
