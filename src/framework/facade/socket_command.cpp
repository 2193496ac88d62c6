#include "framework/facade/socket_command.h"

#include "framework/network/byte_buffer.h"
#include "framework/util/util.h"

namespace noxa {

void SocketCommand::Execute(const IMessage& message) {
    const auto* body = static_cast<const SocketCommandBody*>(message.Body().AddressAs(TypeOf<SocketCommandBody>()));
    if (body) Util::CallMethodCacheFunc("Network.OnSocket", body->cmd, body->byteBuffer);
}

}  // namespace noxa
