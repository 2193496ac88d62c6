/*
 * Recolours the vertices of a mesh by where they lie between its lowest and highest vertex on one
 * axis. `ModifyMesh` chooses the axis by `gradientType` and passes the vertex stream to one of two
 * methods, which both call `Paint` with the colour of the low end first. The blend replaces each
 * vertex's former colour, alpha included.
 */
#include "ui/text/effects/gradient_color.h"

#include "ui/text/effects/ui_vertex_util.h"

namespace noxa {

namespace {

/// Cuts fractions off, where the other effects round.
Color32 Blend(Color32 from, Color32 to, float t) {
    // The difference is taken as `int`, so it may be negative: from 200 to 100 at 0.25 gives 175.
    // From 10 to 21 at 0.5 gives 15.5, cut to 15.
    const auto channel = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(TruncateToInt(a + (b - a) * t)); };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b), channel(from.a, to.a)};
}

void Paint(std::span<UiVertex> vertices, Axis axis, Color32 from, Color32 to) {
    // `minmax` must not be given an empty range.
    if (vertices.empty()) return;
    const auto place = [axis](const UiVertex& vertex) { return vertex.position[IndexOf(axis)]; };
    // The ends are those of the whole span, so one gradient runs across all its vertices: with
    // ends at -10 and 30, a vertex at 0 gets a quarter of the way from `from` to `to`.
    const auto [lowest, highest] = std::ranges::minmax(vertices, {}, place);
    for (UiVertex& vertex : vertices) {
        vertex.color = Blend(from, to, InverseLerp(place(lowest), place(highest), place(vertex)));
    }
}

/// Scripts and content give ordinary colours.
template <Color32 GradientColor::*Field>
void DescribeColor(TypeBuilder<GradientColor>& type, std::string_view name) {
    // The member keeps 8 bits a channel, so a colour read back can differ slightly from the one
    // set.
    type.Property(
        name, [](GradientColor& self) { return (self.*Field).ToColor(); },
        [](GradientColor& self, Color color) { self.*Field = Color32::From(color); }, Stored | Scripted);
}

}  // namespace

void Describe(TypeBuilder<GradientColor::GradientType>& type) {
    using enum GradientColor::GradientType;
    type.Constant("Vertical", Vertical).Constant("Horizon", Horizon);
}

void GradientColor::Describe(TypeBuilder<GradientColor>& type) {
    type.Field("gradientType", &GradientColor::gradientType, Stored | Scripted)
        .Method("ModifyVerticalVertices", &GradientColor::ModifyVerticalVertices, Scripted)
        .Method("ModifyHorizonVertices", &GradientColor::ModifyHorizonVertices, Scripted)
        .Method("ModifyMesh", &GradientColor::ModifyMesh, Scripted);
    DescribeColor<&GradientColor::TopColor>(type, "TopColor");
    DescribeColor<&GradientColor::BottomColor>(type, "BottomColor");
    DescribeColor<&GradientColor::RightColor>(type, "RightColor");
    DescribeColor<&GradientColor::LeftColor>(type, "LeftColor");
}

void GradientColor::ModifyMesh(VertexBuilder& mesh) {
    // While the effect is inactive or disabled the mesh keeps its colours.
    if (!IsActiveAndEnabled()) return;
    UIVertexUtil::EditStream(mesh, [this](std::vector<UiVertex>& stream) {
        if (gradientType == GradientType::Vertical) ModifyVerticalVertices(stream);
        if (gradientType == GradientType::Horizon) ModifyHorizonVertices(stream);
    });
}

void GradientColor::ModifyVerticalVertices(std::vector<UiVertex>& vertices) const {
    Paint(vertices, Axis::Vertical, BottomColor, TopColor);
}

void GradientColor::ModifyHorizonVertices(std::vector<UiVertex>& vertices) const {
    Paint(vertices, Axis::Horizontal, LeftColor, RightColor);
}

}  // namespace noxa
