#pragma once

#include "engine/os/device.h"
#include "engine/os/java/java.h"

namespace noxa {

/// Facts about the device, with portable answers. Scripts ask through statics that forward to `Instance`.
class PlatformCode {
public:
    static void Describe(TypeBuilder<PlatformCode>& type);

    /// An `AndroidPlatformCode` on every platform, unless a script has put another in its place.
    static std::shared_ptr<PlatformCode> Instance();

    virtual ~PlatformCode() = default;
    virtual std::string V_GetDeviceID() { return Device::UniqueIdentifier(); }
    /// -1 if unknown.
    virtual int64_t V_GetFreeDiskSpaceInKB() { return -1; }
    virtual int V_GetTotalMemInKB();
    /// Per cent; -100 if unknown.
    virtual int V_GetBatteryNum();
    virtual int V_GetConnectionInfo() { return 100; }
    virtual std::string V_GetAndroidPakSignatureInfo() { return {}; }
    virtual std::string V_GetIDFA() { return Device::UniqueIdentifier(); }
    virtual std::string V_GetIDFV() { return Device::UniqueIdentifier(); }
    virtual std::string V_GetMAC() { return "unknow"; }
    virtual bool V_IsEmulater() { return false; }
};

/// Asks the system and the app's activity, whose failures are thrown.
class AndroidPlatformCode final : public PlatformCode {
public:
    std::string V_GetDeviceID() override;
    int64_t V_GetFreeDiskSpaceInKB() override;
    int V_GetTotalMemInKB() override;
    int V_GetConnectionInfo() override;
    /// "unknow" if the interface has no address, and "unkonwn" if that cannot be read.
    std::string V_GetMAC() override;
    /// Goes by the device's model name.
    bool V_IsEmulater() override;

private:
    JavaRef m_JavaActivity = Java::CurrentActivity();
};

}  // namespace noxa
