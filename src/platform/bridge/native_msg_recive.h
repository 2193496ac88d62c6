#pragma once

#include "engine/reflect/function.h"
#include "engine/scene/component.h"

namespace noxa {

/// Passes the native layer's low-memory and general notices on to the scripts' `GameManager`. The native layer sends to
/// its names as they are spelt.
class NativeMsgRecive final : public Component {
public:
    static void Describe(TypeBuilder<NativeMsgRecive>& type);

    /// Makes the one receiver, unless it exists.
    static void Create();

    void DidReceiveMemoryWaring();
    void OnCommonJsonMsg(const std::string& json);

private:
    Function m_OnCommonJsonMsg;
};

}  // namespace noxa
