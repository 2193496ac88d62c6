/*
 * Finds components by a Type known only at run time, for scripts that pass a class or its name
 * where C++ code would use a template argument.
 */
#include "engine/scene/object_searches.h"

namespace noxa {

std::vector<Ref<Component>> ComponentsOfType(const SceneObject& object, const Type& type,
                                             std::optional<Inactive> descendants) {
    std::vector<Ref<Component>> found;
    // No value searches the object alone; Inactive::Skip still descends, but passes over children
    // that are switched off.
    for (Component* component :
         descendants ? object.GetComponentsInChildren<Component>(*descendants) : object.GetComponents<Component>()) {
        if (component->GetType().Is(type)) found.emplace_back(component);
    }
    return found;
}

Component* ComponentInParents(const SceneObject& object, const Type& type) {
    for (const Transform* node = &object.GetTransform(); node; node = node->Parent()) {
        if (Component* found = node->Owner().GetComponent(type)) return found;
    }
    return nullptr;
}

const Type& TypeFromScript(const Value& typeOrName) {
    const auto* name = typeOrName.Peek<std::string>();
    return name ? TypeRegistry::Get().Require(*name) : FromValue<Type>(typeOrName);
}

}  // namespace noxa
