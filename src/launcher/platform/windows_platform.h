#pragma once

#include "engine/os/process_services.h"
#include "launcher/platform/platform.h"

namespace noxa {

/// Several instances may share one installation, so the others are closed before either update. The application is
/// replaced by a script that outlives it.
class GP_WindowsPlatform final : public GP_Platform {
public:
    Task<> CorUpdateRes(GP_Launcher& launcher) override;
    /// There is no store or browser route.
    Task<> CorUpdateApp(GP_Launcher& launcher) override;
    bool HaveOtherRunningInstance() override { return !GetRunningProcesses(false).empty(); }
    /// Only runs a package that the publisher has signed. The script's first step ends this process.
    bool Install(const std::string& path) override;
    std::string PackageExtension() const override { return "exe"; }

    /// The processes that run this very executable.
    std::vector<ProcessInfo> GetRunningProcesses(bool includeSelf) const;
    /// Tells the player first; the answer does not matter.
    Task<> CloseOtherRunningInstances();
};

}  // namespace noxa
