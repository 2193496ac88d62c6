#pragma once

#include <cstddef>

#include "engine/core/bytes.h"

namespace noxa {

/// An address that a script passes on to a native module. It reaches Lua as a light user value.
struct RawAddress {
    const void* address = nullptr;
};

/// Bytes that the host lends to native modules by address, from `Lend` until it lends others or is destroyed. A
/// module reads through a `RawAddress` only what lies inside bytes that are lent at that moment, so an address that
/// is made up, stale or given with too long a length is refused instead of read. Any thread may use it.
class LentBytes {
public:
    LentBytes() = default;
    ~LentBytes();
    LentBytes(const LentBytes&) = delete;
    LentBytes& operator=(const LentBytes&) = delete;

    /// Lends these bytes in place of any lent before, and returns the address of the first.
    RawAddress Lend(ByteSpan bytes);
    /// Takes back what was lent.
    void Withdraw();

    /// Whether the `size` bytes from `address` all lie inside bytes that one lender has lent.
    static bool Contains(const void* address, size_t size);
};

}  // namespace noxa
