#include "resources/base/path_sets.h"

#include "engine/os/environment.h"
#include "engine/scene/application.h"
#include "resources/base/loader_settings.h"
#include "resources/base/patcher_util.h"

namespace noxa {
namespace {

std::string InstallBase() {
    const bool simulated = !Application::IsPlaying() || LoaderSettings::Get().SimulateMode;
    return simulated ? GP_Util::GetFullPath("Assets/_VirtualDevice/streamingAssetsPath")
                     : Environment::Get().packageFolder;
}

struct LauncherPaths {
    std::string temporary = Environment::Get().CacheFolder();
    std::string package = Environment::Get().packageFolder;
    GP_Define::LocalPaths install{InstallBase()};
    GP_Define::LocalPaths writable{Environment::Get().DataFolder()};
};

}  // namespace

PathSet::PathSet(std::string basePath)
    : BasePath(std::move(basePath)),
      GamePath(GP_Util::CombinePath(BasePath, PatchNames::GameFolderName)),
      ABFolder(GP_Util::CombinePath(BasePath, PatchNames::ABFolderName)),
      FileListPath(GP_Util::CombinePath(BasePath, PatchNames::FileListFileName)),
      VersionFilePath(GP_Util::CombinePath(BasePath, PatchNames::VersionFileName)),
      ManifestPath(GP_Util::CombinePath(GamePath, PatchNames::ManifestName)),
      PackagesPath(GP_Util::CombinePath(GamePath, PatchNames::MicroConfigName)) {}

GP_Define::LocalPaths::LocalPaths(std::string basePath)
    : PathSet(std::move(basePath)),
      LauncherI18NPath(GP_Util::CombinePath(GamePath, LauncherI18NFileName)),
      LauncherSettingPath(GP_Util::CombinePath(BasePath, LauncherSettingsFileName)) {}

void GP_Define::Init() { Service<LauncherPaths>() = LauncherPaths(); }

const GP_Define::LocalPaths& GP_Define::L() { return Service<LauncherPaths>().install; }
const GP_Define::LocalPaths& GP_Define::C() { return Service<LauncherPaths>().writable; }

const std::string& GP_Define::TemporaryCachePath() { return Service<LauncherPaths>().temporary; }
const std::string& GP_Define::PersistentDataPath() { return C().BasePath; }
const std::string& GP_Define::StreamingAssetsPath() { return Service<LauncherPaths>().package; }

}  // namespace noxa
