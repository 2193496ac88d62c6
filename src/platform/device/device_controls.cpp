#include "platform/device/device_controls.h"

#include "engine/os/java/java.h"
#include "engine/os/shell.h"
#include "engine/scene/scene_object.h"

namespace noxa {

void GP_DeviceToolsUtil::Describe(TypeBuilder<GP_DeviceToolsUtil>& type) {
    type.Static("SetGameBrightness", &SetGameBrightness, Scripted)
        .Static("GetGameBrightness", &GetGameBrightness, Scripted)
        .Static("GetSystemBrightness", &GetSystemBrightness, Scripted)
        .Static("SetSystemBrightness", &SetSystemBrightness, Scripted);
}

void GP_DeviceToolsUtil::SetGameBrightness(float brightness) {
    const JavaRunnable apply = [value = brightness < 0 ? -1 : Clamp01(brightness)] {
        const JavaValue window = Java::CurrentActivity()->Call("getWindow");
        const JavaValue attributes = window->Call("getAttributes");
        attributes->Set("screenBrightness", value);
        window->Call("setAttributes", {attributes});
    };
    Java::CurrentActivity()->Call("runOnUiThread", {JavaValue(apply)});
}

float GP_DeviceToolsUtil::GetGameBrightness() {
    return Java::CurrentActivity()->Call("getWindow")->Call("getAttributes")->Get("screenBrightness").AsFloat();
}

float GP_DeviceToolsUtil::GetSystemBrightness() {
    const JavaValue resolver = Java::CurrentActivity()->Call("getContentResolver");
    const int level =
        Java::Class("android.provider.Settings$System")->CallStatic("getInt", {resolver, "screen_brightness"}).AsInt();
    return static_cast<float>(level) / 256;
}

void CellPhoneCallVibration::Describe(TypeBuilder<CellPhoneCallVibration>& type) {
    type.Method("VibrateFunc", &CellPhoneCallVibration::VibrateFunc, Scripted);
}

void CellPhoneCallVibration::VibrateFunc() {
    Shell::Get().Vibrate();
}

}  // namespace noxa
