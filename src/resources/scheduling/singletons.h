#pragma once

#include "engine/core/service.h"
#include "engine/scene/scene_object.h"

namespace noxa {

/// The base of a component `T` of which there is one, on the object "GameUpdateSingletionRoot".
template <class T>
class MonoSingletion : public Component {
public:
    static constexpr const char* rootName = "GameUpdateSingletionRoot";

    /// Scripts know the base as "MonoSingletion_GamePatcher_" and `T::kClassName`, if `T` has that constant.
    static void Describe(TypeBuilder<MonoSingletion>& type) {
        if constexpr (requires { T::kClassName; }) {
            type.Name(std::string("MonoSingletion_GamePatcher_") + T::kClassName);
        }
        type.StaticProperty(
            "Instance", [] { return &Instance(); }, Scripted);
    }

    /// Finds the root and the component, and makes whichever is missing; a new root survives scene loads. It may be
    /// called from `T`'s own `OnCreate`.
    static T& Instance() {
        Known& known = Service<Known>();
        if (known.instance) return *known.instance;
        if (!known.root) known.root = SceneObject::Find(rootName);
        if (!known.root) {
            known.root = SceneObject::Create(rootName);
            known.root->KeepAcrossScenes();
        }
        known.instance = known.root->template GetOrAddComponent<T>();
        return *known.instance;
    }

private:
    struct Known {
        Ref<SceneObject> root;
        Ref<T> instance;
    };
};

/// Gives an asset class `T` one instance, which is made again after its destruction.
template <class T>
class GP_ObjectSingletion {
public:
    static T& Instance() {
        Ref<T>& instance = Service<Known>().instance;
        if (!instance) instance = Create<T>();
        return *instance;
    }

private:
    struct Known {
        Ref<T> instance;
    };
};

}  // namespace noxa
