#pragma once

#include "engine/core/object.h"

namespace noxa {

/// The codes of the network events that reach the scripts.
struct Protocal {
    static void Describe(TypeBuilder<Protocal>& type);

    static constexpr int ClientBegin = 100000000;  ///< Never posted.
    static constexpr int Connect = 100000101;
    static constexpr int Exception = 100000102;   ///< The connection was lost through an error.
    static constexpr int Disconnect = 100000103;  ///< The server closed it.
    static constexpr int NetMessage = 100000104;
    static constexpr int ConnectFailed = 100000105;
    static constexpr int UdpNetMessage = 100000106;
    static constexpr int LostConnect = 100000107;  ///< Follows `Exception` and `Disconnect`.
    static constexpr int UIOper = 100000108;       ///< The player operated the interface.
};

/// A frame starts with its whole length in four big-endian bytes; the rest of the header is the scripts' own.
inline constexpr int kFrameHeaderLength = 12;

}  // namespace noxa
