#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.h"
#include "engine/scene/scene_object.h"

namespace noxa {

enum class LoadSceneMode { Single, Additive };
void Describe(TypeBuilder<LoadSceneMode>& type);

/// A group of root objects that are loaded and unloaded together. It stays safe to hold after its unload.
class Scene : public std::enable_shared_from_this<Scene> {
public:
    static void Describe(TypeBuilder<Scene>& type);

    Scene(std::string name, int buildIndex) : m_Name(std::move(name)), m_BuildIndex(buildIndex) {}

    const std::string& Name() const { return m_Name; }
    /// Its place among the scenes built into the package; -1 for any other.
    int BuildIndex() const { return m_BuildIndex; }
    bool IsLoaded() const { return m_Loaded; }
    std::vector<SceneObject*> Roots() const;

private:
    friend class SceneObject;
    friend class Scenes;
    friend class Transform;

    std::string m_Name;
    int m_BuildIndex;
    bool m_Loaded = true;
    std::vector<Transform*> m_Roots;
};

/// The loaded scenes. There is always an active one, which takes new objects. assets/scene_loader.h loads scenes by
/// name.
class Scenes {
public:
    static void Describe(TypeBuilder<Scenes>& type);

    /// In the order of loading, without the kept scene.
    static const std::vector<std::shared_ptr<Scene>>& Loaded();
    static std::shared_ptr<Scene> Find(std::string_view name);
    /// The scene of the objects that survive loads.
    static std::shared_ptr<Scene> Kept();

    static std::shared_ptr<Scene> Active();
    /// Answers false for a scene that is not loaded.
    static bool SetActive(const std::shared_ptr<Scene>& scene);

    /// Opens a scene. In single mode the other scenes' objects are destroyed first, and it becomes the active one.
    /// `build` then makes its roots as templates, which come to life together.
    static std::shared_ptr<Scene> Open(std::string name, LoadSceneMode mode,
                                       const std::function<std::vector<SceneObject*>()>& build = {},
                                       int buildIndex = -1);
    /// Destroys a scene's objects now. Answers false for the only scene, and for one that is not loaded.
    static bool Unload(const std::shared_ptr<Scene>& scene);
    /// Makes the object a root of another scene.
    static void MoveToScene(SceneObject& object, Scene& scene);

    /// Fires after the scene's objects have been created, and before they start.
    static Signal<Scene&, LoadSceneMode>& SceneLoaded();
    static Signal<Scene&>& SceneUnloaded();
    /// The scene that was active, and the one that is.
    static Signal<Scene&, Scene&>& ActiveSceneChanged();

private:
    friend class Application;

    static void DestroyObjects(Scene& scene);
    static void DestroyAllObjects();
};

}  // namespace noxa
