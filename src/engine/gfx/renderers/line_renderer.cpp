/*
 * Turns a list of points into a mesh that faces the camera. The setters change nothing but
 * `m_Positions`, and bounds and ribbon are worked out from it afresh at each call, so no setter
 * has a cache to invalidate. Both send the points through `WorldPoint` first, so that culling and
 * drawing agree on where the line is. One mesh serves all cameras in turn and holds the ribbon for
 * the last one that asked.
 */
#include "engine/gfx/renderers/line_renderer.h"

#include "engine/core/pool.h"
#include "engine/gfx/renderers/ribbon.h"
#include "engine/scene/scene_object.h"

namespace noxa {

void LineRenderer::Describe(TypeBuilder<LineRenderer>& type) {
    type.Field("positions", &LineRenderer::m_Positions, Stored)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace, Stored | Scripted)
        .Field("widthMultiplier", &LineRenderer::widthMultiplier, Stored | Scripted)
        .Field("widthCurve", &LineRenderer::widthCurve, Stored | Scripted)
        .Field("startColor", &LineRenderer::startColor, Stored | Scripted)
        .Field("endColor", &LineRenderer::endColor, Stored | Scripted)
        .Property("positionCount", &LineRenderer::PositionCount, &LineRenderer::SetPositionCount, Scripted)
        .Method("GetPosition", &LineRenderer::GetPosition, Scripted)
        .Method("SetPosition", &LineRenderer::SetPosition, Scripted)
        .Method(
            "SetPositions", [](LineRenderer& line, const std::vector<Vector3>& points) { line.SetPositions(points); },
            Scripted);
}

void LineRenderer::SetPositionCount(int count) {
    constexpr int kMostPoints = 1 << 20;
    // Comes before the resize, where a negative count would turn into a huge unsigned size.
    if (count < 0 || count > kMostPoints) throw Error(Format("A line cannot have {0} points", count));
    m_Positions.resize(count);
}

size_t LineRenderer::CheckedIndex(int index) const {
    if (index < 0 || index >= PositionCount())
        throw Error(Format("A line of {0} points has no point {1}", PositionCount(), index));
    return index;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return m_Positions[CheckedIndex(index)];
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    m_Positions[CheckedIndex(index)] = position;
}

void LineRenderer::SetPositions(std::span<const Vector3> positions) {
    // Five points given to a line of three write three; two given to it leave the third as it was.
    std::copy_n(positions.begin(), std::min(positions.size(), m_Positions.size()), m_Positions.begin());
}

Vector3 LineRenderer::WorldPoint(Vector3 point) const {
    return useWorldSpace ? point : GetTransform().TransformPoint(point);
}

Bounds LineRenderer::WorldBounds() const {
    // Starts at the first point, since a box that started at the world's origin would stretch from
    // there to the line.
    Bounds bounds{m_Positions.empty() ? GetTransform().Position() : WorldPoint(m_Positions[0]), {}};
    for (const Vector3& point : m_Positions) bounds.Encapsulate(WorldPoint(point));
    float widest = 1;
    for (const Keyframe& key : widthCurve.keys) widest = std::max(widest, key.value);
    // Half the width goes on each side: a multiplier of 0.5 with keys of 1 and 3 adds 0.5 * 3 / 2
    // = 0.75.
    bounds.extents += std::abs(widthMultiplier) * widest / 2;
    return bounds;
}

Renderer::Geometry LineRenderer::GeometryFor(const Camera& camera) {
    ScratchList<RibbonPoint> points;
    float length = 0;
    for (const Vector3& position : m_Positions) {
        const Vector3 point = WorldPoint(position);
        if (!points.empty()) length += glm::distance(points.back().position, point);
        points.push_back({.position = point, .u = length});
    }
    // No points, a single one or several in one place have no length to divide by.
    if (!(length > 0)) return {};
    for (RibbonPoint& point : points) {
        // Distances of 0, 1 and 4 become 0, 0.25 and 1, which is what the curve and the colours
        // are read at.
        point.u /= length;
        point.width = widthMultiplier * (widthCurve.keys.empty() ? 1 : widthCurve.Evaluate(point.u));
        point.color = Lerp(startColor, endColor, point.u);
    }

    if (!m_Mesh) m_Mesh = Create<Mesh>();
    m_Mesh->Clear();
    AppendRibbon(m_Mesh->Edit(), points, camera);
    return {m_Mesh.Get()};
}

void LineRenderer::Dispose() {
    Renderer::Dispose();
    if (m_Mesh) m_Mesh->DestroyImmediate();
}

}  // namespace noxa
