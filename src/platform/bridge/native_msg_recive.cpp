#include "platform/bridge/native_msg_recive.h"

#include "engine/core/log.h"
#include "engine/core/service.h"
#include "engine/scene/scene_object.h"
#include "framework/lua/lua_script_mgr.h"
#include "platform/bridge/secrets.h"

namespace noxa {

namespace {

struct RecordedReceiver {
    Ref<NativeMsgRecive> receiver;
};

}  // namespace

void NativeMsgRecive::Describe(TypeBuilder<NativeMsgRecive>& type) {
    type.Static("Create", &Create, ByName)
        .Method("DidReceiveMemoryWaring", &NativeMsgRecive::DidReceiveMemoryWaring, ByName)
        .Method("OnCommonJsonMsg", &NativeMsgRecive::OnCommonJsonMsg, ByName);
}

void NativeMsgRecive::Create() {
    Ref<NativeMsgRecive>& receiver = Service<RecordedReceiver>().receiver;
    if (receiver) return;
    SceneObject& object = SceneObject::Create("NativeMsgRecive");
    object.KeepAcrossScenes();
    receiver = object.AddComponent<NativeMsgRecive>();
}

void NativeMsgRecive::DidReceiveMemoryWaring() {
    LuaScriptMgr::Instance().GetLuaFunction("GameManager.OnMemoryWarning")();
}

void NativeMsgRecive::OnCommonJsonMsg(const std::string& json) {
    Log::Error("nativrecive get msg {0}", WithoutSecrets(json));
    if (!m_OnCommonJsonMsg)
        m_OnCommonJsonMsg = LuaScriptMgr::Instance().GetLuaFunction("GameManager.OnNativeCommonJsonMsg");
    if (!m_OnCommonJsonMsg) return;
    Log::Error("nativrecive call lua");
    m_OnCommonJsonMsg(json);
}

}  // namespace noxa
