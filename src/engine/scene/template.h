#pragma once

#include <string>
#include <vector>

#include "engine/reflect/serializer.h"
#include "engine/scene/scene_object.h"

namespace noxa {

/// Builds object trees from content; docs/content.md gives the format. The trees come out as templates: outside
/// every scene, with no handler run. A fault is reported with its place, and the rest is built.
struct Template {
    /// One object with its descendants. `loader.resolve` is asked for every reference that does not start with "#".
    /// Faults are logged unless `loader.onFault` takes them.
    static SceneObject& Load(const Json& object, const std::string& source, const JsonLoader& loader = {});
    /// An array of objects, which may refer to each other.
    static std::vector<SceneObject*> LoadAll(const Json& objects, const std::string& source,
                                             const JsonLoader& loader = {});
};

/// Copies an object or a template with its descendants and their stored members; references within the tree point
/// into the copy. The copy is named "...(Clone)", keeps the original's local placement, and comes to life inside the
/// call if the original's own flag is active.
SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr);
/// The same at a world position and rotation.
SceneObject& Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                         Transform* parent = nullptr);
/// The same with the copy switched off, so that none of its handlers has run yet.
SceneObject& InstantiateInactive(const SceneObject& original, Transform* parent = nullptr);

/// Clones a component's object, and returns the component's counterpart.
Component& InstantiateOwner(const Component& original, Transform* parent = nullptr);
template <std::derived_from<Component> T>
T& Instantiate(const T& original, Transform* parent = nullptr) {
    return static_cast<T&>(InstantiateOwner(original, parent));
}

}  // namespace noxa
