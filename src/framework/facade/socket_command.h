#pragma once

#include "framework/facade/controller.h"

namespace noxa {

class ByteBuffer;

/// Passes a network event that carries no data message to the scripts' "Network.OnSocket".
class SocketCommand final : public ControllerCommand {
public:
    /// The body of "DispatchMessage".
    struct SocketCommandBody {
        int cmd = 0;
        std::shared_ptr<ByteBuffer> byteBuffer;
    };

    void Execute(const IMessage& message) override;
};

}  // namespace noxa
