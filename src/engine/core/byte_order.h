#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace noxa {

/// The integer stored most significant byte first at `at`, where the caller knows `sizeof(T)` bytes to lie. For the
/// hot loops that have checked their bounds already; `ByteReader` is the reader of bytes from outside.
template <class T>
requires std::is_integral_v<T> T LoadBigEndian(const uint8_t* at) {
    std::make_unsigned_t<T> value = 0;
    for (size_t i = 0; i < sizeof(T); ++i) value = static_cast<std::make_unsigned_t<T>>(value << 8 | at[i]);
    return static_cast<T>(value);
}

}  // namespace noxa
