/*
 * Publishes each code of `Protocal` under its own name; a code added to the struct has to be added
 * to this chain as well.
 */
#include "framework/network/protocal.h"

#include "engine/reflect/type_builder.h"

namespace noxa {

void Protocal::Describe(TypeBuilder<Protocal>& type) {
    type.Constant("ClientBegin", ClientBegin)
.Constant("Connect", Connect)
.Constant("Exception", Exception)
.Constant("Disconnect", Disconnect)
.Constant("NetMessage", NetMessage)
.Constant("ConnectFailed", ConnectFailed)
.Constant("UdpNetMessage", UdpNetMessage)
.Constant("LostConnect", LostConnect)
.Constant("UIOper", UIOper);
}

}  // namespace noxa
