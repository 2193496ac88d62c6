#pragma once

#include "engine/scene/component.h"

namespace noxa {

/// Starts the crash-report service when its object is created.
class CrashReporter final : public Component {
public:
    static void Describe(TypeBuilder<CrashReporter>& type);

    /// The latest that started the service, or null.
    static CrashReporter* Instance();
    /// Gives the desktop's Java side the service's setters of the device's id and model, which only record.
    static void DefineDesktopStandIn();

    /// A failure of the Java side is logged and leaves the service unstarted.
    void InitCrashReporter(std::string version) const;

    std::string appKey_Android;
    std::string appKey_IOS;
    bool enableInEditor = false;

private:
    void OnCreate() override;
};

}  // namespace noxa
