#include "framework/assets/level_load_manager.h"

#include "engine/assets/scene_loader.h"
#include "engine/core/text.h"
#include "framework/assets/nav_colliders.h"
#include "framework/assets/resource_manager.h"

namespace noxa {
namespace {

std::shared_ptr<Scene> SceneOf(const LevelLoadManager::LevelInfo& level) {
    return level.remapName ? Scenes::Find(*level.remapName) : nullptr;
}

}  // namespace

void LevelLoadManager::LevelInfo::Describe(TypeBuilder<LevelInfo>& type) {
    constexpr MemberFlags kPolled = Scripted | ReadOnly;
    type.Constructor<>()
        .Field("isLoaded", &LevelInfo::isLoaded, kPolled)
        .Field("loadingProgress", &LevelInfo::loadingProgress, kPolled)
        .Field("closingProgress", &LevelInfo::closingProgress, kPolled)
        .Field("asyncMode", &LevelInfo::asyncMode, kPolled)
        .Field("isAdditive", &LevelInfo::isAdditive, kPolled)
        .Field("autoActive", &LevelInfo::autoActive, kPolled)
        .Field("levelName", &LevelInfo::levelName, kPolled)
        .Field("remapName", &LevelInfo::remapName, kPolled)
        .Field("bundleName", &LevelInfo::bundleName, kPolled);
}

void LevelLoadManager::Describe(TypeBuilder<LevelLoadManager>& type) {
    type.Method("GetLevelInfo", &LevelLoadManager::GetLevelInfo, Scripted)
        .Method("LevelNameToAssetBundleName", &LevelLoadManager::LevelNameToAssetBundleName, Scripted)
        .Method("IsLevelInAssetBundles", &LevelLoadManager::IsLevelInAssetBundles, Scripted)
        .Method("LoadLevel", &LevelLoadManager::LoadLevel, Scripted)
        .Defaults(false, false)
        .Method("LoadLevelAsync", &LevelLoadManager::LoadLevelAsync, Scripted)
        .Defaults(false, false)
        .Method("CloseLevelAsync", &LevelLoadManager::CloseLevelAsync, Scripted)
        .Method("SetActiveScene", &LevelLoadManager::SetActiveScene, Scripted);
}

LevelLoadManager::Level LevelLoadManager::GetLevelInfo(const std::string& levelName) {
    Level& level = _sceneInfos[levelName];
    if (!level) {
        level = std::make_shared<LevelInfo>();
        level->levelName = levelName;
        level->bundleName = LevelNameToAssetBundleName(levelName);
    }
    return level;
}

std::string LevelLoadManager::LevelNameToAssetBundleName(std::string_view levelName) const {
    return "scene/" + text::ToLower(levelName);
}

bool LevelLoadManager::IsLevelInAssetBundles(std::string_view abPath, std::string_view levelName) const {
    ResourceManager* assets = ResourceManager::Instance();
    return assets && assets->IsSceneInAssetBundle(abPath, levelName);
}

void LevelLoadManager::LoadLevel(const std::string& levelName, bool additive, bool autoActive) {
    StartLoad(levelName, additive, autoActive, false);
}

void LevelLoadManager::LoadLevelAsync(const std::string& levelName, bool additive, bool autoActive) {
    StartLoad(levelName, additive, autoActive, true);
}

void LevelLoadManager::CloseLevelAsync(const std::string& levelName) {
    const Level level = GetLevelInfo(levelName);
    if (!level->isLoaded) return;
    level->closingProgress = 0;
    if (level->references > 0 && IsLevelInAssetBundles(level->bundleName, levelName)) {
        --level->references;
        ResourceManager::Instance()->UnloadAsset(level->bundleName, *level->remapName);
    }
    StartRoutine(UnloadScene(level));
}

bool LevelLoadManager::SetActiveScene(const std::string& levelName) {
    const auto scene = SceneOf(*GetLevelInfo(levelName));
    return scene && Scenes::SetActive(scene);
}

void LevelLoadManager::StartLoad(const std::string& levelName, bool additive, bool autoActive, bool asyncMode) {
    const Level level = GetLevelInfo(levelName);
    level->isAdditive = additive;
    level->autoActive = autoActive;
    level->asyncMode = asyncMode;
    level->remapName = levelName;
    if (!level->isLoaded) level->loadingProgress = 0;
    StartRoutine(IsLevelInAssetBundles(level->bundleName, levelName) ? LoadFromBundle(level) : LoadScene(level));
}

Routine LevelLoadManager::LoadFromBundle(Level level) {
    if (!level->isLoaded) {
        const auto asset = ResourceManager::Instance()->DoloadAsset<Object>(level->bundleName, *level->remapName);
        ++level->references;
        co_await asset;
    }
    co_await LoadScene(level);
}

Routine LevelLoadManager::LoadScene(Level level) {
    if (!level->isLoaded) co_await BringSceneIn(level);
    level->loadingProgress = 1;
    co_await NextFrame();

    const auto scene = SceneOf(*level);
    if (scene && level->autoActive) Scenes::SetActive(scene);
    co_await NextFrame();

    level->isLoaded = scene && scene->IsLoaded();
}

Routine LevelLoadManager::BringSceneIn(Level level) {
    const LoadSceneMode mode = level->isAdditive ? LoadSceneMode::Additive : LoadSceneMode::Single;
    const bool asyncMode = level->asyncMode;
    const auto load = (asyncMode ? SceneLoader::LoadAsync : SceneLoader::Load)(*level->remapName, mode);
    if (!load) co_return;
    while (!load->isDone) {
        if (asyncMode) level->loadingProgress = load->progress;
        co_await NextFrame();
    }
    if (!load->scene) co_return;

    if (mode == LoadSceneMode::Single) {
        for (const auto& [name, replaced] : _sceneInfos) replaced->isLoaded = false;
    }
    // The other way of loading has spent this frame already.
    if (asyncMode) co_await NextFrame();
    if (load->scene->IsLoaded()) BuildNavigationColliders(*load->scene);
}

Routine LevelLoadManager::UnloadScene(Level level) {
    if (!level->isAdditive || Scenes::Loaded().size() < 2) co_return;
    const auto scene = SceneOf(*level);
    const auto unload = scene ? SceneLoader::UnloadAsync(scene) : nullptr;
    while (unload && !unload->isDone) {
        level->closingProgress = unload->progress;
        co_await NextFrame();
    }
    level->isLoaded = false;
    level->closingProgress = 1;
}

}  // namespace noxa
