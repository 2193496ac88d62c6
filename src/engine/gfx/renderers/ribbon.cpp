/*
 * Builds a camera-facing strip by setting two vertices beside each point, at right angles to both
 * the line of sight and the run of the points, and joining neighbouring pairs with two triangles.
 */
#include "engine/gfx/renderers/ribbon.h"

#include "engine/gfx/cameras/camera.h"
#include "engine/scene/transform.h"

namespace noxa {

void AppendRibbon(MeshData& mesh, std::span<const RibbonPoint> points, const Camera& camera) {
    if (points.size() < 2) return;
    const Transform& eye = camera.GetTransform();
    // The mesh may already hold vertices, so the new indices count from here.
    const auto first = static_cast<uint32_t>(mesh.positions.size());
    Vector3 across = eye.Up();
    for (size_t index = 0; index < points.size(); ++index) {
        const RibbonPoint& point = points[index];
        // At either end one of the differences is a point minus itself, so the one neighbour alone
        // gives the direction.
        const Vector3 along = Normalized(points[std::min(index + 1, points.size() - 1)].position - point.position) +
                              Normalized(point.position - points[index > 0 ? index - 1 : 0].position);
        const Vector3 sight = camera.orthographic ? eye.Forward() : point.position - eye.Position();
        // Where the ribbon has no direction on the screen, it keeps the one it had.
        if (const Vector3 side = Normalized(glm::cross(sight, along)); side != Vector3()) across = side;

        for (const float v : {0.f, 1.f}) {
            mesh.positions.push_back(point.position + across * (point.width * (v - 0.5f)));
            mesh.colors.push_back(Color32::From(point.color));
            mesh.uvs[0].emplace_back(point.u, v, 0, 0);
        }
    }
    // Three points on an empty mesh give six vertices, and quads at 0 and 2.
    for (uint32_t low = first; low + 2 < mesh.positions.size(); low += 2) {
        mesh.indices.insert(mesh.indices.end(), {low, low + 1, low + 3, low + 3, low + 2, low});
    }
}

}  // namespace noxa
