#pragma once

#include <span>
#include <vector>

#include "engine/gfx/renderers/ribbon.h"
#include "engine/math/curve.h"
#include "engine/math/geometry.h"

namespace noxa {

/// How a trail grows and looks. Its width and colour run from the head, at 0, to where it expires, at 1.
struct TrailStyle {
    static void Describe(TypeBuilder<TrailStyle>& type);

    float time = 1;  ///< For which a point lasts.
    float minVertexDistance = 0.1f;
    float widthMultiplier = 1;
    AnimationCurve widthCurve = AnimationCurve::Linear(0, 1, 1, 1);
    Gradient colorGradient;
};

/// The places that something has lately been.
class TrailPath {
public:
    /// Ages the points, and drops a new one if `head` has moved far enough from the last.
    void Follow(Vector3 head, float seconds, const TrailStyle& style, bool growing = true);
    void Clear() { m_Points.clear(); }
    int PointCount() const { return static_cast<int>(m_Points.size()); }

    void Encapsulate(Bounds& bounds) const;
    /// Adds its ribbon to a mesh. `head` says where it begins, and scales its width and colour.
    void Draw(MeshData& mesh, const Camera& camera, const TrailStyle& style, const RibbonPoint& head,
              const Matrix4& toWorld = {}) const;

private:
    struct Point {
        Vector3 position;
        float age = 0;
    };

    std::vector<Point> m_Points;  // Oldest first.
};

}  // namespace noxa
