#pragma once

#include <span>

#include "engine/gfx/resources/mesh.h"

namespace noxa {

class Camera;

struct RibbonPoint {
    Vector3 position;  ///< In world space.
    float width = 1;
    Color color = Color::white;
    float u = 0;  ///< The texture coordinate along the ribbon; the one across it runs from 0 to 1.
};

/// Appends a strip through the points that faces the camera, as lines and trails are drawn.
void AppendRibbon(MeshData& mesh, std::span<const RibbonPoint> points, const Camera& camera);

}  // namespace noxa
