#include "resources/base/patcher_util.h"

#include "engine/os/device.h"
#include "engine/os/files.h"
#include "resources/data/file_list.h"

namespace noxa {
namespace {

struct LoaderPaths {
    PathSet local{Environment::Get().packageFolder};
    GP_Util::CachePaths cache{Environment::Get().DataFolder()};
};

}  // namespace

std::string GP_Util::LuaFolderName() { return Device::Is64Bit() ? Lua64 : Lua32; }
std::string GP_Util::LuaIngoreName() { return Device::Is64Bit() ? Lua32 : Lua64; }

GP_Util::CachePaths::CachePaths(std::string basePath)
    : PathSet(std::move(basePath)),
      LuaPackagePath(CombinePath(GamePath, LuaPackageName())),
      CfgDBFilePath(CombinePath(GamePath, CfgDBFileName)),
      LuaFolderPath(CombinePath(BasePath, LuaFolderName())),
      GameFolderPath(GamePath),
      ConfigFolderPath(CombinePath(BasePath, ConfigFolderName)) {}

const PathSet& GP_Util::Local() { return Service<LoaderPaths>().local; }
const GP_Util::CachePaths& GP_Util::Cache() { return Service<LoaderPaths>().cache; }
std::string GP_Util::TemporaryCachePath() { return Environment::Get().CacheFolder(); }

std::string GP_Util::ToEnginePath(std::string path) {
    if (path.starts_with("\\\\") || path.starts_with("//")) {
        std::ranges::replace(path, '/', '\\');
    } else {
        std::ranges::replace(path, '\\', '/');
    }
    return path;
}

std::string GP_Util::GetFullPath(std::string_view path) {
    std::string slashed(path.empty() ? "." : path);
    std::ranges::replace(slashed, '\\', '/');
    return AbsolutePath(slashed);
}

std::string GP_Util::GetRaletivePath(std::string_view path, std::string_view parent) {
    std::string full = GetFullPath(path);
    std::string folder = GetFullPath(parent);
    if (!folder.ends_with('/')) folder += '/';
    if ((full + '/').starts_with(folder)) full.erase(0, folder.size());
    return full.erase(0, full.find_first_not_of('/'));
}

std::string GP_Util::ExchangeDirectoryPath(std::string_view filePath, std::string_view sourceFolder,
                                           std::string_view targetFolder) {
    return CombinePath(targetFolder, GetRaletivePath(filePath, sourceFolder));
}

std::string GP_Util::GetDownloadCachePath(const GP_FileListItem* item) {
    if (!item || item->R.empty()) return {};
    return JoinPath(PersistentCachePath(), item->R);
}

std::string GP_Util::GetGameCachePath(std::string_view ralePath) { return CombinePath(Cache().GamePath, ralePath); }

std::string GP_Util::GetGameCacheOrLocalPath(std::string_view ralePath) {
    const std::string cached = GetGameCachePath(ralePath);
    return FileExists(cached) ? cached : CombinePath(Local().GamePath, ralePath);
}

}  // namespace noxa
