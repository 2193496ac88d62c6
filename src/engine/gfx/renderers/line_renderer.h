#pragma once

#include "engine/gfx/renderers/renderer.h"
#include "engine/math/curve.h"

namespace noxa {

/// Draws a ribbon through its points that faces each camera. Widths are in world units.
class LineRenderer final : public Renderer {
public:
    static void Describe(TypeBuilder<LineRenderer>& type);

    int PositionCount() const { return static_cast<int>(m_Positions.size()); }
    /// New points are at the origin. Throws `Error` for a negative or an absurd count.
    void SetPositionCount(int count);
    /// These two throw `Error` for an index out of range.
    Vector3 GetPosition(int index) const;
    void SetPosition(int index, Vector3 position);
    /// The count stays: surplus points are ignored.
    void SetPositions(std::span<const Vector3> positions);

    Bounds WorldBounds() const override;
    Geometry GeometryFor(const Camera& camera) override;

    bool useWorldSpace = true;
    float widthMultiplier = 1;
    AnimationCurve widthCurve;  ///< Over the length, 0 to 1; without keys it is 1.
    Color startColor = Color::white;
    Color endColor = Color::white;

private:
    void Dispose() override;
    size_t CheckedIndex(int index) const;
    Vector3 WorldPoint(Vector3 point) const;

    std::vector<Vector3> m_Positions{{}, kForward};
    Ref<Mesh> m_Mesh;
};

}  // namespace noxa
