#include "launcher/platform/iphone_platform.h"

#include "engine/os/shell.h"
#include "engine/scene/application.h"
#include "launcher/launcher.h"
#include "resources/base/patcher_log.h"

namespace noxa {

void GP_IPhonePlatform::JumpToTheMarket(const std::string& appPkg, const std::string& market) {
    Shell::Get().OpenAddress(Format(market, appPkg));
}

void GP_IPhonePlatform::RestartApplication() {
    Shell::Get().OpenAddress(GP_Launcher::Instance().ServerVersion()->GetValue("DownloadUrl") + "/download.html");
    QuitApplication();
}

void GP_IPhonePlatform::QuitApplication() {
    GP_Debug::Update();  // The last lines are those that say why.
    Application::ExitImmediately(0);
}

}  // namespace noxa
