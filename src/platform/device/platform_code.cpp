#include "platform/device/platform_code.h"

#include "engine/core/log.h"
#include "engine/core/service.h"
#include "engine/core/text.h"
#include "engine/math/scalar.h"
#include "engine/os/files.h"
#include "engine/reflect/type_builder.h"
#include "platform/device/absent_services.h"

namespace noxa {

namespace {

struct CurrentPlatformCode {
    std::shared_ptr<PlatformCode> instance;
};

}  // namespace

void PlatformCode::Describe(TypeBuilder<PlatformCode>& type) {
    using Self = PlatformCode;
    type.Constructor<>()
        .StaticProperty("Instance", &Instance, Scripted)
        .StaticProperty(
            "_Instance", [] { return Service<CurrentPlatformCode>().instance; },
            [](std::shared_ptr<Self> other) { Service<CurrentPlatformCode>().instance = std::move(other); }, Scripted)
        .Static(
            "GetFreeDiskSpaceInKB", [] { return Instance()->V_GetFreeDiskSpaceInKB(); }, Scripted)
        .Static(
            "GetBatteryNum", [] { return Instance()->V_GetBatteryNum(); }, Scripted)
        .Static(
            "GetConnectionInfo", [] { return Instance()->V_GetConnectionInfo(); }, Scripted)
        .Static("GetOS", &Device::OperatingSystem, Scripted)
        .Static("GetDeviceModel", &Device::Model, Scripted)
        .Static(
            "GetIDFA", [] { return Instance()->V_GetIDFA(); }, Scripted)
        .Static(
            "GetIDFV", [] { return Instance()->V_GetIDFV(); }, Scripted)
        .Static(
            "GetMAC", [] { return Instance()->V_GetMAC(); }, Scripted)
        .Static(
            "IsEmlater", [] { return Instance()->V_IsEmulater(); }, Scripted)
        .Method("V_GetDeviceID", &Self::V_GetDeviceID, Scripted)
        .Method("V_GetFreeDiskSpaceInKB", &Self::V_GetFreeDiskSpaceInKB, Scripted)
        .Method("V_GetTotalMemInKB", &Self::V_GetTotalMemInKB, Scripted)
        .Method("V_GetBatteryNum", &Self::V_GetBatteryNum, Scripted)
        .Method("V_GetConnectionInfo", &Self::V_GetConnectionInfo, Scripted)
        .Method("V_GetAndroidPakSignatureInfo", &Self::V_GetAndroidPakSignatureInfo, Scripted)
        .Method("V_GetIDFA", &Self::V_GetIDFA, Scripted)
        .Method("V_GetIDFV", &Self::V_GetIDFV, Scripted)
        .Method("V_GetMAC", &Self::V_GetMAC, Scripted)
        .Method("V_IsEmulater", &Self::V_IsEmulater, Scripted);
    DescribeAbsentServices(type);
}

std::shared_ptr<PlatformCode> PlatformCode::Instance() {
    auto& instance = Service<CurrentPlatformCode>().instance;
    if (!instance) instance = std::make_shared<AndroidPlatformCode>();
    return instance;
}

int PlatformCode::V_GetTotalMemInKB() {
    return TruncateToInt(Device::MemoryMegabytes() * 1024.0);
}

int PlatformCode::V_GetBatteryNum() {
    return TruncateToInt(Device::BatteryLevel() * 100);
}

std::string AndroidPlatformCode::V_GetDeviceID() {
    return m_JavaActivity->Call("getDeviceId").AsString().value_or("unknow");
}

int64_t AndroidPlatformCode::V_GetFreeDiskSpaceInKB() {
    const JavaValue folder = Java::Class("android.os.Environment")->CallStatic("getDataDirectory");
    return Java::New("android.os.StatFs", {folder->Call("getPath")})->Call("getAvailableBytes").AsLong() / 1024;
}

int AndroidPlatformCode::V_GetTotalMemInKB() {
    return m_JavaActivity->Call("GetTotalMemInKB").AsInt();
}

int AndroidPlatformCode::V_GetConnectionInfo() {
    return m_JavaActivity->Call("GetConnectionInfo").AsInt();
}

std::string AndroidPlatformCode::V_GetMAC() {
    try {
        const auto lines = text::Lines(ReadTextFile("/sys/class/net/wlan0/address"));
        return lines.empty() ? PlatformCode::V_GetMAC() : lines.front();
    } catch (const Error& error) {
        Log::Error("get mac error {0}", error.what());
        return "unkonwn";
    }
}

bool AndroidPlatformCode::V_IsEmulater() {
    const std::string model = text::ToLower(Device::Model());
    return text::Contains(model, "emulator") || text::Contains(model, "sdk");
}

}  // namespace noxa
