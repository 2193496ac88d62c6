#pragma once

#include "launcher/platform/platform.h"

namespace noxa {

/// Reaches the store, the package installer and the storage figures through the Java side.
class GP_AndroidPlatform final : public GP_Platform {
public:
    /// The SDK level, which is read once.
    static int AndroidVersion();

    /// The download follows the store and browser routes too, for as long as the closing application runs.
    Task<> CorUpdateApp(GP_Launcher& launcher) override;
    void JumpToTheMarket(const std::string& appPkg, const std::string& market) override;
    void RestartApplication() override { QuitApplication(); }
    bool Install(const std::string& path) override;
    int64_t GetAvailableStorgeSpace() override;
    std::string PackageExtension() const override { return "apk"; }
};

}  // namespace noxa
