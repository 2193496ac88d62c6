/*
 * Gives scripts one shared set of component searches on scene objects and on components.
 * DescribeObjectSearches registers the same lambdas for either type: ObjectOf reduces the receiver
 * to its scene object, TypeFromScript turns a class or a name into a Type, and the object,
 * ComponentsOfType or ComponentInParents does the walk.
 */
#pragma once

#include "engine/reflect/registry.h"
#include "engine/scene/scene_object.h"

namespace noxa {

/// The components of a type on an object, and on its descendants if asked, in hierarchy order.
std::vector<Ref<Component>> ComponentsOfType(const SceneObject& object, const Type& type,
                                             std::optional<Inactive> descendants = {});
// Starts with the object itself and takes the nearest match on the way up, inactive ancestors
// included; null when the root has been passed.
Component* ComponentInParents(const SceneObject& object, const Type& type);

/// A class, or a class's name, that a script gave.
const Type& TypeFromScript(const Value& typeOrName);

inline SceneObject& ObjectOf(SceneObject& object) {
    return object;
}
// Lets a component stand for its owner, so the lambdas below need no case for T.
inline SceneObject& ObjectOf(Component& component) {
    return component.Owner();
}

/// What scripts can ask of a scene object and of its components alike.
template <class T>
void DescribeObjectSearches(TypeBuilder<T>& type) {
    static constexpr auto below = [](T& self, const Value& wanted, bool inactiveToo) {
        return ComponentsOfType(ObjectOf(self), TypeFromScript(wanted), inactiveToo ? Inactive::Include : Inactive::Skip);
    };
    type.Property("sceneObject", [](T& self) { return &ObjectOf(self); }, Scripted)
        .Property("gameObject", [](T& self) { return &ObjectOf(self); }, Scripted)
        .Property("transform", [](T& self) { return &ObjectOf(self).GetTransform(); }, Scripted)
        .Method("GetComponent", [](T& self, const Type& wanted) { return ObjectOf(self).GetComponent(wanted); }, Scripted)
        .Method("GetComponent", [](T& self, std::string_view name) { return ObjectOf(self).GetComponent(name); }, Scripted)
        .Method("GetComponents", [](T& self, const Value& wanted) { return ComponentsOfType(ObjectOf(self), TypeFromScript(wanted)); }, Scripted)
        .Method("GetComponentsInChildren", below, Scripted)
        .Defaults(false)
        .Method("GetComponentInChildren", [](T& self, const Value& wanted, bool inactiveToo) {
            // Collects the full list to take its first entry: in hierarchy order the object's own
            // component comes before a child's.
            const auto found = below(self, wanted, inactiveToo);
            return found.empty() ? nullptr : found.front();
        }, Scripted)
        .Defaults(false)
        .Method("GetComponentInParent", [](T& self, const Value& wanted) { return ComponentInParents(ObjectOf(self), TypeFromScript(wanted)); }, Scripted)
        .Method("SendMessage", [](T& self, std::string_view name, Varargs args) { return ObjectOf(self).SendMessage(name, args); }, Scripted);
}

}  // namespace noxa
