#pragma once

#include <vector>

#include "engine/scene/scene_object.h"

namespace noxa {

/// The components of an object and its descendants, as handles to keep.
template <class T>
std::vector<Ref<T>> PartsOf(const SceneObject& object, Inactive inactive) {
    const std::vector<T*> found = object.GetComponentsInChildren<T>(inactive);
    return {found.begin(), found.end()};
}

}  // namespace noxa
