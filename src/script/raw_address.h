#pragma once

namespace noxa {

/// An address that a script passes on to a native module. It reaches Lua as a light user value.
struct RawAddress {
    const void* address = nullptr;
};

}  // namespace noxa
