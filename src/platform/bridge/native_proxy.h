#pragma once

#include <optional>

#include "engine/reflect/function.h"
#include "engine/scene/component.h"
#include "platform/bridge/message_proxy.h"
#include "platform/bridge/native_messages.h"

namespace noxa {

/// The channel between the game and the app's native layer: JSON commands go out by a blocking call, and notices come
/// in as messages to the object "NativeProxy".
class NativeProxy final : public Component {
public:
    static void Describe(TypeBuilder<NativeProxy>& type);

    /// Made on first use; it outlives scenes.
    static NativeProxy& Instance();

    /// The reply is "{}" if there is none, as on a platform without a native layer.
    std::string GameToNative(const std::string& json);
    /// Overwrites the record's `Cmd`.
    std::string GameToNative(MsgCMD cmd, std::shared_ptr<NativeCmd> record = nullptr);

    /// True unless the native layer answers with something other than "True".
    bool CheckAndRequestUserPermissions(std::vector<std::string> permissions, std::string des, bool forceGet = false);
    /// Asked for once, even if it is empty.
    const std::string& GetUDID();

    /// Takes a notice; throws `Error` unless it is a JSON object.
    void OnNativeToGame(const std::string& json);

    Function OnNativeToGameFunc;  ///< Gets every notice as it came.

private:
    void OnCreate() override;

    std::unique_ptr<IMessageProxy> m_MessageProxy;
    std::optional<std::string> m_UDID;
};

}  // namespace noxa
