#include "engine/core/text.h"
#include "engine/os/environment.h"
#include "engine/os/paths.h"
#include "framework/app_const.h"
#include "framework/util/util.h"

namespace noxa {
namespace {

struct ScriptFolders {
    std::vector<std::string> luaPaths;
    std::string LuaDataPath = AbsolutePath("AssetsLua");
};

std::string InAssets(std::string_view folder) {
    return JoinPath(Util::ProjectAssetPath(), folder);
}

std::string DesignFolder() {
    return AbsolutePath("AssetsLua/LuaDesign");
}

std::string ReleaseFolder() {
    return AbsolutePath("AssetsLua/LuaRelease");
}

void AddDefaultLuaPaths() {
    if (AppConst::DebugMode) {
        for (const std::string& folder : {InAssets("LuaDev"), DesignFolder(), ReleaseFolder()})
            Util::AddLuaPath(folder);
    } else {
        Util::AddLuaPath(Util::GetRuntimeLuaPath());
    }
    Util::AddLuaPath(Util::GetRuntimeDownloadPath());
}

}  // namespace

void Util::DescribePaths(TypeBuilder<Util>& type) {
    type.StaticProperty("DataPath", &DataPath, Scripted)
        .StaticProperty(
            "LuaDataPath", [] { return Service<ScriptFolders>().LuaDataPath; },
            [](std::string path) { Service<ScriptFolders>().LuaDataPath = std::move(path); }, Scripted)
        .Static("GetRelativePath", &GetRelativePath, Scripted)
        .Static("GetWWWRelativePath", &GetWWWRelativePath, Scripted)
        .Static("AppContentPath", &AppContentPath, Scripted)
        .Static(
            "GetGameLuaPathInEditor", [] { return InAssets("LuaDev"); }, Scripted)
        .Static(
            "GetGameFrameworkPathInEditor", [] { return InAssets("GameFramework"); }, Scripted)
        .Static(
            "GetBindingLibPathInEditor", [] { return InAssets("LuaBinding/Lua"); }, Scripted)
        .Static(
            "GetDownloadPathInEditor", [] { return InAssets("download"); }, Scripted)
        .Static("GetLuaDesignPathInEditor", &DesignFolder, Scripted)
        .Static("GetLuaReleasePathInEditor", &ReleaseFolder, Scripted)
        .Static("LuaPath", &LuaPath, Scripted)
        .Static("AddLuaPath", &AddLuaPath, Scripted)
        .Static("RemoveLuaPath", &RemoveLuaPath, Scripted)
        .Static(
            "SearchLuaPath", [](std::string fileName) { return fileName; }, Scripted)
        .Static("CheckRuntimeFile", &CheckRuntimeFile, Scripted);
}

std::string Util::DataPath() {
    const Environment& environment = Environment::Get();
    if (environment.isEditor) return ProjectAssetPath();
    if (environment.IsMobile()) return JoinPath(environment.DataFolder(), "game");
    return environment.platform == Platform::Windows ? JoinPath(AppContentPath(), "game") : AppContentPath();
}

std::string Util::GetRelativePath() {
    const Environment& environment = Environment::Get();
    if (environment.isEditor) return InAssets(AppConst::AssetDirname) + "/";
    return environment.IsMobile() ? DataPath() : AppContentPath() + "/";
}

std::string Util::GetWWWRelativePath() {
    const Environment& environment = Environment::Get();
    return (environment.IsMobile() && !environment.isEditor ? "file:///" : "file://") + GetRelativePath();
}

std::string Util::AppContentPath() {
    return Environment::Get().packageFolder;
}

std::string Util::ProjectAssetPath() {
    return AbsolutePath("Assets");
}

std::string Util::LuaPath(std::string_view name) {
    if (LuaPaths().empty()) AddDefaultLuaPaths();
    std::string path = text::ToLower(name);
    if (path.ends_with(".lua")) path.erase(path.rfind('.'));
    return text::Replace(path, ".", "/") + ".lua";
}

void Util::AddLuaPath(std::string folder) {
    if (std::ranges::count(LuaPaths(), folder) > 0) return;
    if (!folder.ends_with('/')) folder += '/';
    Service<ScriptFolders>().luaPaths.push_back(std::move(folder));
}

void Util::RemoveLuaPath(const std::string& folder) {
    auto& folders = Service<ScriptFolders>().luaPaths;
    if (const auto found = std::ranges::find(folders, folder); found != folders.end()) folders.erase(found);
}

const std::vector<std::string>& Util::LuaPaths() {
    return Service<ScriptFolders>().luaPaths;
}

int Util::CheckRuntimeFile() {
    return Environment::Get().isEditor && FindFiles(AppConst::LuaWrapPath(), "*", SearchDepth::TopFolder).empty() ? -2
                                                                                                                  : 0;
}

}  // namespace noxa
