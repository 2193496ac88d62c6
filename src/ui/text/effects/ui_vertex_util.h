#pragma once

#include "engine/core/pool.h"
#include "engine/gui/graphics/vertex_builder.h"

namespace noxa {

/// What the effects that work on triangle lists share. A list holds the quad a, b, c, d as a, b, c, c, d, a.
struct UIVertexUtil {
    static constexpr int kStreamVerticesPerQuad = 6;

    /// Lets `edit` change a mesh as a triangle list.
    template <class Edit>
    static void EditStream(VertexBuilder& mesh, Edit edit) {
        ScratchList<UiVertex> stream;
        mesh.GetTriangleStream(stream);
        edit(stream);
        mesh.Clear();
        mesh.AddTriangleStream(stream);
    }

    static void AddQuadToStream(const std::array<UiVertex, 4>& quad, std::vector<UiVertex>& stream);
    /// Adds a bar that looks like `model`, lies at its depth and shows one spot of the texture.
    static void AddBarToStream(const Rect& bar, UiVertex model, Vector2 uv, std::vector<UiVertex>& stream);

    /// The box around some vertices, of which there must be at least one.
    static Bounds BoundsOf(std::span<const UiVertex> vertices);
    static Rect AreaOf(std::span<const UiVertex> vertices);

    /// Of every field; `t` is not clamped.
    static UiVertex Lerp(const UiVertex& a, const UiVertex& b, float t);
};

}  // namespace noxa
