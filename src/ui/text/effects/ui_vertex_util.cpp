/*
 * Does the geometry for effects that rebuild a mesh as a triangle list: splitting quads into
 * triangles, making flat bars, measuring boxes and blending vertices. Both box functions share one
 * scan, CornersOf, and bars go through AddQuadToStream, so that they keep to six vertices a quad.
 */
#include "ui/text/effects/ui_vertex_util.h"

namespace noxa {

namespace {

std::pair<Vector3, Vector3> CornersOf(std::span<const UiVertex> vertices) {
    // Starts inside out so that the first vertex sets both corners; with no vertices the
    // infinities come back.
    Vector3 min(kInfinity), max(-kInfinity);
    for (const UiVertex& vertex : vertices) {
        min = glm::min(min, vertex.position);
        max = glm::max(max, vertex.position);
    }
    return {min, max};
}

}  // namespace

void UIVertexUtil::AddQuadToStream(const std::array<UiVertex, 4>& quad, std::vector<UiVertex>& stream) {
    for (const int corner : {0, 1, 2, 2, 3, 0}) stream.push_back(quad[corner]);
}

void UIVertexUtil::AddBarToStream(const Rect& bar, UiVertex model, Vector2 uv, std::vector<UiVertex>& stream) {
    model.uv0 = {uv, 0, 0};
    const auto corner = [&](float x, float y) {
        // x and y are shares of the bar's size: (1, 0) is the bottom right. Apart from position
        // and uv0, the model's fields stay as the caller set them.
        model.position = {bar.Min() + bar.Size() * Vector2(x, y), model.position.z};
        return model;
    };
    AddQuadToStream({corner(0, 1), corner(1, 1), corner(1, 0), corner(0, 0)}, stream);
}

Bounds UIVertexUtil::BoundsOf(std::span<const UiVertex> vertices) {
    const auto [min, max] = CornersOf(vertices);
    return Bounds::MinMax(min, max);
}

Rect UIVertexUtil::AreaOf(std::span<const UiVertex> vertices) {
    const auto [min, max] = CornersOf(vertices);
    return Rect::MinMax(Vector2(min), Vector2(max));
}

UiVertex UIVertexUtil::Lerp(const UiVertex& a, const UiVertex& b, float t) {
    return {.position = LerpUnclamped(a.position, b.position, t),
            .normal = LerpUnclamped(a.normal, b.normal, t),
            .tangent = LerpUnclamped(a.tangent, b.tangent, t),
            .color = Color32::From(LerpUnclamped(a.color.ToColor(), b.color.ToColor(), t)),
            .uv0 = LerpUnclamped(a.uv0, b.uv0, t),
            .uv1 = LerpUnclamped(a.uv1, b.uv1, t),
            .uv2 = LerpUnclamped(a.uv2, b.uv2, t),
            .uv3 = LerpUnclamped(a.uv3, b.uv3, t)};
}

}  // namespace noxa
