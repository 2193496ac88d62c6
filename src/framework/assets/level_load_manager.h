#pragma once

#include "engine/core/ordered_map.h"
#include "framework/startup/base_manager.h"

namespace noxa {

/// Loads and unloads levels, from the bundle "scene/<name>" or from those built in, and gives each colliders over its
/// navigation mesh. Scripts poll a level's record. Requests are never refused or queued.
///
/// There are two, each with its own records: the singleton, and the facade's on "GameManager".
class LevelLoadManager final : public BaseManager<LevelLoadManager> {
public:
    struct LevelInfo {
        static void Describe(TypeBuilder<LevelInfo>& type);

        /// Set two frames after `loadingProgress` has reached 1.
        bool isLoaded = false;
        float loadingProgress = 0;
        float closingProgress = 0;
        /// Of the latest request.
        bool asyncMode = false;
        bool isAdditive = false;
        bool autoActive = false;
        std::string levelName;
        /// The scene's name; none before the first request.
        std::optional<std::string> remapName;
        std::string bundleName;
        /// How many references to the level's asset its loads have taken, and no close has given back.
        int references = 0;
    };
    using Level = std::shared_ptr<LevelInfo>;

    static void Describe(TypeBuilder<LevelLoadManager>& type);

    /// Made on first request.
    Level GetLevelInfo(const std::string& levelName);
    std::string LevelNameToAssetBundleName(std::string_view levelName) const;
    bool IsLevelInAssetBundles(std::string_view abPath, std::string_view levelName) const;

    void LoadLevel(const std::string& levelName, bool additive = false, bool autoActive = false);
    void LoadLevelAsync(const std::string& levelName, bool additive = false, bool autoActive = false);
    /// Releases the level's bundle. Only an additive level that is not the last scene is unloaded.
    void CloseLevelAsync(const std::string& levelName);
    /// False for a level whose scene is not loaded.
    bool SetActiveScene(const std::string& levelName);

private:
    void StartLoad(const std::string& levelName, bool additive, bool autoActive, bool asyncMode);
    Routine LoadFromBundle(Level level);
    Routine LoadScene(Level level);
    Routine BringSceneIn(Level level);
    Routine UnloadScene(Level level);

    TextMap<Level> _sceneInfos;
};

}  // namespace noxa
