#include "platform/bridge/native_proxy.h"

#include "engine/core/json.h"
#include "engine/core/service.h"
#include "engine/reflect/serializer.h"
#include "engine/scene/scene_object.h"
#include "framework/util/util.h"

namespace noxa {

namespace {

struct RecordedBridge {
    Ref<NativeProxy> bridge;
};

}  // namespace

void NativeProxy::Describe(TypeBuilder<NativeProxy>& type) {
    using Self = NativeProxy;
    type.StaticProperty(
            "Instance", [] { return &Instance(); }, Scripted)
        .Field("OnNativeToGameFunc", &Self::OnNativeToGameFunc, Scripted)
        .Method(
            "GameToNative",
            [](Self& self, MsgCMD cmd, std::shared_ptr<NativeCmd> record) {
                return self.GameToNative(cmd, std::move(record));
            },
            Scripted)
        .Defaults(nullptr)
        .Method(
            "GameToNative", [](Self& self, const std::string& json) { return self.GameToNative(json); }, Scripted)
        .Method("CheckAndRequestUserPermissions", &Self::CheckAndRequestUserPermissions, Scripted)
        .Defaults(false)
        .Method("GetUDID", &Self::GetUDID, Scripted)
        .Method("OnNativeToGame", &Self::OnNativeToGame, ByName);
}

NativeProxy& NativeProxy::Instance() {
    Ref<NativeProxy>& bridge = Service<RecordedBridge>().bridge;
    if (!bridge) bridge = SceneObject::Create().AddComponent<NativeProxy>();
    return *bridge;
}

void NativeProxy::OnCreate() {
    if (Service<RecordedBridge>().bridge) return DestroyImmediate();
    SetName("NativeProxy");
    Owner().KeepAcrossScenes();
    m_MessageProxy = IMessageProxy::ForPlatform();
}

std::string NativeProxy::GameToNative(const std::string& json) {
    const std::string reply = m_MessageProxy ? m_MessageProxy->GameToNative(json) : "";
    return reply.empty() ? "{}" : reply;
}

std::string NativeProxy::GameToNative(MsgCMD cmd, std::shared_ptr<NativeCmd> record) {
    if (!record) record = std::make_shared<NativeCmd>();
    record->Cmd = static_cast<int32_t>(cmd);
    return GameToNative(ToJson(ToValue(record)).Dump());
}

bool NativeProxy::CheckAndRequestUserPermissions(std::vector<std::string> permissions, std::string des, bool forceGet) {
    const auto request = std::make_shared<RequestUserPermissionsArgs>();
    request->Param0 = std::move(permissions);
    request->Param1 = std::move(des);
    request->Param2 = forceGet ? "True" : "False";
    const std::string answer = NativeDatas::Parse(GameToNative(MsgCMD::APP_REQUEST_USER_PERMISSIONS, request)).Param0;
    return answer.empty() || answer == "True";
}

const std::string& NativeProxy::GetUDID() {
    if (!m_UDID) m_UDID = m_MessageProxy ? m_MessageProxy->GetUDID() : "";
    return *m_UDID;
}

void NativeProxy::OnNativeToGame(const std::string& json) {
    if (static_cast<MsgCMD>(NativeDatas::Parse(json).Cmd) == MsgCMD::APP_ON_BACKPRESSED)
        Util::CallMethod("GameManager", "OnEscape");
    OnNativeToGameFunc(json);
}

}  // namespace noxa
