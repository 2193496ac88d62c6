#include "platform/bridge/message_proxy.h"

#include "engine/core/json.h"
#include "engine/gfx/device/screen.h"
#include "engine/input/input.h"
#include "engine/os/device.h"
#include "engine/os/environment.h"
#include "engine/os/java/desktop_java.h"
#include "engine/reflect/serializer.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_object.h"
#include "platform/bridge/native_proxy.h"
#include "platform/device/platform_code.h"

namespace noxa {

namespace {

class AndroidProxy final : public IMessageProxy {
public:
    static constexpr std::string_view ProxyName = "com.base.message.MsgProxy";

    std::string GameToNative(const std::string& json) override {
        return m_AndroidClass->CallStatic("gameToNative", {json}).AsString().value_or("");
    }
    std::string GetUDID() override {
        return NativeDatas::Parse(NativeProxy::Instance().GameToNative(MsgCMD::APP_GET_UDID)).Param0;
    }

private:
    JavaRef m_AndroidClass = Java::Class(ProxyName);
};

class IPhoneProxy final : public IMessageProxy {
public:
    std::string GameToNative(const std::string&) override { return "{}"; }
    std::string GetUDID() override { return PlatformCode::Instance()->V_GetDeviceID(); }
};

/// A notch takes the wider of the screen's unsafe sides, whichever it is now.
int NotchPixels() {
    const Rect safe = Screen::SafeArea();
    return int(std::lround(std::max(safe.Min().x, float(Screen::Width()) - safe.Max().x)));
}

std::string AnswerAsPhone(std::string json) {
    const auto reply = [](std::string value) { return Json::MakeObject({{"Param0", std::move(value)}}).Dump(); };
    switch (static_cast<MsgCMD>(NativeDatas::Parse(json).Cmd)) {
        case MsgCMD::APP_GET_UDID: return reply(Device::UniqueIdentifier());
        case MsgCMD::APP_REQUEST_USER_PERMISSIONS: return reply("True");
        case MsgCMD::APP_GET_AVAILABLE_STORAGE_BYTE: return reply(std::to_string(Device::FreeStorageBytes()));
        case MsgCMD::APP_GET_NOTCH_HEIGHT: return reply(std::to_string(NotchPixels()));
        default: return "";
    }
}

bool HasNativeLayer() {
    return Environment::Get().platform == Platform::Android;
}

void Notify(const char* objectName, const char* method, Varargs args = {}) {
    if (!HasNativeLayer()) return;
    if (SceneObject* object = SceneObject::Find(objectName)) object->SendMessage(method, args);
}

void SendBackNotice() {
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    auto notice = std::make_shared<NativeDatas>();
    notice->Cmd = static_cast<int32_t>(MsgCMD::APP_ON_BACKPRESSED);
    Notify("NativeProxy", "OnNativeToGame", std::array{Value(ToJson(ToValue(notice)).Dump())});
}

void SendMemoryWarning() {
    Notify("NativeMsgRecive", "DidReceiveMemoryWaring");
}

void ListenAsNativeLayer() {
    static const int identity = 0;
    Application::On(Phase::PointerEvents).DisconnectIdentity(&identity);
    Application::On(Phase::PointerEvents).Connect(&SendBackNotice, &identity);
    Application::LowMemory().DisconnectIdentity(&identity);
    Application::LowMemory().Connect(&SendMemoryWarning, &identity);
}

}  // namespace

std::unique_ptr<IMessageProxy> IMessageProxy::ForPlatform() {
    switch (Environment::Get().platform) {
        case Platform::Android: return std::make_unique<AndroidProxy>();
        case Platform::IPhone: return std::make_unique<IPhoneProxy>();
        default: return nullptr;
    }
}

void IMessageProxy::DefineDesktopStandIn() {
    DesktopJava::Get().Define(AndroidProxy::ProxyName).Static("gameToNative", [](std::string json) {
        return AnswerAsPhone(std::move(json));
    });
    ListenAsNativeLayer();
}

}  // namespace noxa
