#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace noxa {

/// Records the room that an object takes up, for scripts and tools. Paths go round only what was baked.
class NavMeshObstacle final : public Component {
public:
    static void Describe(TypeBuilder<NavMeshObstacle>& type);

    Vector3 center;
    Vector3 size{1};
};

}  // namespace noxa
