#include "launcher/platform/platform.h"

#include "engine/core/waits.h"
#include "engine/os/device.h"
#include "engine/scene/application.h"
#include "launcher/platform/android_platform.h"
#include "launcher/platform/iphone_platform.h"
#include "launcher/platform/windows_platform.h"
#include "launcher/screen/launcher_ui.h"
#include "launcher/update/update_attempt.h"
#include "resources/base/patcher_util.h"

namespace noxa {
namespace {

/// After an answer, the network gets so many further looks before the question comes again.
constexpr int kLooksBetweenQuestions = 5;

std::shared_ptr<GP_Platform> MakePlatform() {
    switch (GP_Util::VirtualPlatform()) {
        case Platform::Windows: return std::make_shared<GP_WindowsPlatform>();
        case Platform::IPhone: return std::make_shared<GP_IPhonePlatform>();
        case Platform::Android: return std::make_shared<GP_AndroidPlatform>();
        case Platform::Other: break;
    }
    return std::make_shared<GP_Platform>();
}

struct CurrentPlatform {
    std::shared_ptr<GP_Platform> instance = MakePlatform();
};

}  // namespace

GP_Platform& GP_Platform::Instance() { return *Service<CurrentPlatform>().instance; }

void GP_Platform::Uninitialize() {
    Destroyed = true;
    if (m_Attempt) m_Attempt->Cancel();
}

void GP_Platform::QuitApplication() { Application::Quit(); }

Task<> GP_Platform::CheckNetStateBeforeUpdate() {
    for (int patience = 0; Device::Network() == Reachability::None;) {
        if (patience-- < 0) {
            co_await GP_LauncherUI::ShowMessageBox(GP_CODE::Prompt_NoNetworkReachable);
            patience = kLooksBetweenQuestions;
        }
        co_await RealSeconds(1);
    }
    if (Device::Network() != Reachability::Carrier) co_return;
    const bool agreed = co_await GP_LauncherUI::ShowMessageBox(GP_CODE::Prompt_UpdateWitoutWIFI);
    if (!agreed) QuitApplication();
}

Task<> GP_Platform::DisplayUpdateFailedInfo(GP_CODE code) {
    const bool retry = co_await GP_LauncherUI::DisplayError(code);
    if (retry) {
        co_await RealSeconds(1);
    } else {
        QuitApplication();
    }
}

}  // namespace noxa
