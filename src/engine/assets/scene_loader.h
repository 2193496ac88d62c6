#pragma once

#include <memory>
#include <string>

#include "engine/scene/scene.h"

namespace noxa {

/// A load or an unload that runs over frames. Await it with `Polled`.
struct SceneOperation {
    static void Describe(TypeBuilder<SceneOperation>& type);

    bool MoveNext() const { return !isDone; }

    float progress = 0;
    bool isDone = false;
    /// The scene, once a load is done; stays empty if its content was damaged.
    std::shared_ptr<Scene> scene;
};

/// Loads scenes by name, in any case, from the open bundles or from those built into the package. The setting
/// "Scenes" lists the built-in ones by build index, separated by ";".
class SceneLoader {
public:
    static void Describe(TypeBuilder<SceneLoader>& type);

    static bool CanLoad(std::string_view name);

    /// The scene comes to life in the next frame. These two log an error and give null for an unknown name.
    static std::shared_ptr<SceneOperation> Load(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Its assets are decoded on the pool first.
    static std::shared_ptr<SceneOperation> LoadAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Loads it inside the call; not for use from a handler of an object that the load destroys.
    static std::shared_ptr<Scene> LoadNow(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);

    /// Null for the only scene, and for one that is not loaded.
    static std::shared_ptr<SceneOperation> UnloadAsync(std::shared_ptr<Scene> scene);
};

}  // namespace noxa
