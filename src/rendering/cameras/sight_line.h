#pragma once

#include "engine/physics/physics.h"

namespace noxa {

/// The ray from the player to a camera. While it exists, rays also hit the backs of triangles: scenery that blocks
/// the view faces the camera, and so turns its back on this ray.
class SightLine {
public:
    SightLine(Vector3 player, Vector3 camera) : ray(player, camera - player) { Physics::SetQueriesHitBackfaces(true); }
    ~SightLine() { Physics::SetQueriesHitBackfaces(false); }
    SightLine(const SightLine&) = delete;
    SightLine& operator=(const SightLine&) = delete;

    const Ray ray;
};

}  // namespace noxa
