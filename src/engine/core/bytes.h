#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace noxa {

using Bytes = std::vector<uint8_t>;
using ByteSpan = std::span<const uint8_t>;

inline ByteSpan AsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}
inline std::string_view AsText(ByteSpan bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
inline Bytes ToBytes(std::string_view text) {
    return {text.begin(), text.end()};
}

/// Lower-case, two digits a byte.
std::string ToHex(ByteSpan bytes);
std::string ToBase64(ByteSpan bytes);
/// White space is skipped; anything else that is not Base64 gives none.
std::optional<Bytes> FromBase64(std::string_view text);

/// The reader of all bytes that come from outside: reading past the end throws `Error`.
class ByteReader {
public:
    explicit ByteReader(ByteSpan bytes, std::endian order = std::endian::little) : m_Bytes(bytes), m_Order(order) {}

    template <class T>
        requires std::is_arithmetic_v<T> && (!std::is_same_v<T, bool>)
    T Read() {
        T value;
        ReadNumber(&value, sizeof value);
        return value;
    }
    /// Seven bits a byte, lowest first; the top bit says that more follow.
    uint64_t ReadVarUInt();
    ByteSpan ReadBytes(size_t count);
    std::string_view ReadText(size_t byteCount) { return AsText(ReadBytes(byteCount)); }

    /// Returns a stored element count after checking that so many elements can still follow, so that it is safe to
    /// allocate by.
    size_t CheckedCount(int64_t count, size_t leastBytesEach = 1) const;

    void Skip(size_t count) { ReadBytes(count); }
    void Seek(size_t position);
    size_t Position() const { return m_Position; }
    size_t Remaining() const { return m_Bytes.size() - m_Position; }
    bool AtEnd() const { return Remaining() == 0; }

private:
    void ReadNumber(void* value, size_t size);

    ByteSpan m_Bytes;
    std::endian m_Order;
    size_t m_Position = 0;
};

/// Writes what `ByteReader` reads.
class ByteWriter {
public:
    explicit ByteWriter(std::endian order = std::endian::little) : m_Order(order) {}

    template <class T>
        requires std::is_arithmetic_v<T>
    void Write(T value) {
        WriteNumber(&value, sizeof value);
    }
    void WriteVarUInt(uint64_t value);
    void WriteBytes(ByteSpan bytes);
    void WriteText(std::string_view text) { WriteBytes(AsBytes(text)); }

    size_t Size() const { return m_Bytes.size(); }
    Bytes Take() { return std::move(m_Bytes); }

private:
    void WriteNumber(const void* value, size_t size);

    Bytes m_Bytes;
    std::endian m_Order;
};

}  // namespace noxa
