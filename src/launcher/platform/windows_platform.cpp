#include "launcher/platform/windows_platform.h"

#include "engine/core/text.h"
#include "engine/os/child_process.h"
#include "launcher/launcher.h"
#include "launcher/screen/launcher_ui.h"
#include "resources/base/patcher_util.h"

namespace noxa {
namespace {

/// A text in which the shell expands nothing. It takes the typographic single quotes for quotes too.
std::string Literal(std::string value) {
    for (const std::string quote : {"'", "‘", "’", "‚", "‛"}) value = text::Replace(value, quote, quote + quote);
    return "'" + value + "'";
}

std::string InstallScript(const std::string& package) {
    const ProcessInfo game = ProcessInfo::Current();
    const std::string installFolder = std::filesystem::path(game.executable).parent_path().parent_path();
    // The pipe makes the shell wait for a program that has a window.
    return Format(
        "Stop-Process -Id {0}; Wait-Process -Id {0} -ErrorAction SilentlyContinue; "
        "& {1} {2} '-aoa' '-y' | Out-Null; "
        "Start-Process -FilePath {3}; "
        "Remove-Item -LiteralPath {1}",
        Literal(ToText(game.id)), Literal(package), Literal("-o" + installFolder), Literal(game.executable));
}

}  // namespace

Task<> GP_WindowsPlatform::CorUpdateRes(GP_Launcher& launcher) {
    const Ref<GP_Launcher> owner = launcher;
    co_await CloseOtherRunningInstances();
    co_await GP_Platform::CorUpdateRes(*owner);
}

Task<> GP_WindowsPlatform::CorUpdateApp(GP_Launcher&) {
    co_await CloseOtherRunningInstances();
    co_await DownloadAndInstall();
}

bool GP_WindowsPlatform::Install(const std::string& path) {
    if (!ProcessServices::Get().VerifySignature(path)) {
        GP_Util::DeleteFile(path);
        return false;
    }
    return GP_Util::RunCmd("powershell", QuoteArgument(InstallScript(path)));
}

std::vector<ProcessInfo> GP_WindowsPlatform::GetRunningProcesses(bool includeSelf) const {
    const ProcessInfo self = ProcessInfo::Current();
    auto processes = ProcessServices::Get().Named(self.name);
    std::erase_if(processes, [&](const ProcessInfo& process) {
        return process.executable != self.executable || (process.id == self.id && !includeSelf);
    });
    return processes;
}

Task<> GP_WindowsPlatform::CloseOtherRunningInstances() {
    if (!HaveOtherRunningInstance()) co_return;
    co_await GP_LauncherUI::ShowMessageBox(GP_CODE::Prompt_CloseInstances);
    if (Environment::Get().isEditor) co_return;
    for (const ProcessInfo& process : GetRunningProcesses(false)) ProcessServices::Get().Terminate(process.id);
}

}  // namespace noxa
