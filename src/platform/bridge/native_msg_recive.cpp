#include "platform/bridge/native_msg_recive.h"

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/service.h"
#include "engine/core/text.h"
#include "engine/scene/scene_object.h"
#include "framework/lua/lua_script_mgr.h"

namespace noxa {

namespace {

struct RecordedReceiver {
    Ref<NativeMsgRecive> receiver;
};

constexpr std::array<std::string_view, 3> kSecretKeys{"token", "SdkAccessToken", "SdkUserPlatLoginJson"};

std::string WithoutSecrets(const std::string& json);

Json WithoutSecrets(const Json& value) {
    if (value.IsString()) return WithoutSecrets(value.AsString());  // Parameters often hold JSON of their own.
    if (value.IsArray()) {
        Json items = Json::MakeArray();
        for (const Json& item : value.Items()) items.Add(WithoutSecrets(item));
        return items;
    }
    if (!value.IsObject()) return value;
    Json members = Json::MakeObject();
    for (const auto& [key, member] : value.GetMembers()) {
        members.Set(key, std::ranges::count(kSecretKeys, key) > 0 ? Json("***") : WithoutSecrets(member));
    }
    return members;
}

std::string WithoutSecrets(const std::string& json) {
    if (std::ranges::none_of(kSecretKeys, [&](std::string_view key) { return text::Contains(json, key); })) return json;
    try {
        return WithoutSecrets(Json::Parse(json)).Dump();
    } catch (const Error&) {
        return "***";  // There is no telling where the secret ends.
    }
}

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
