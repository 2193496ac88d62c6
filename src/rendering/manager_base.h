#pragma once

#include "engine/scene/scene_object.h"

namespace noxa {

struct Define {
    static constexpr const char* GameRootName = "GAME_ROOT";
};

/// The base of a singleton component `T` that lives on the game's root object.
template <class T>
class ManagerBase : public Component {
public:
    /// Makes the root and the component as far as they are missing.
    static T& Instance() {
        if (!s_Instance) s_Instance = Root().template GetOrAddComponent<T>();
        return *s_Instance;
    }

private:
    static SceneObject& Root() {
        if (SceneObject* found = SceneObject::Find(Define::GameRootName)) return *found;
        SceneObject& root = SceneObject::Create(Define::GameRootName);
        root.KeepAcrossScenes();
        return root;
    }

    static inline Ref<T> s_Instance;
};

}  // namespace noxa
