#pragma once

#include <span>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/geometry.h"

namespace noxa {

struct MeshData;

/// The vertex data that a canvas sends to its shaders besides position, colour and the first coordinates.
struct ShaderChannels {
    static constexpr int kTexCoord1 = 1, kTexCoord2 = 2, kTexCoord3 = 4, kNormal = 8, kTangent = 16;
};

struct UiVertex {
    static void Describe(TypeBuilder<UiVertex>& type);

    /// The vertex at a share of a rectangle's size, with the coordinates at the same share of `uv`.
    static UiVertex Within(const Rect& rect, const Rect& uv, Vector2 share, Color32 color) {
        return {.position = {rect.Min() + rect.Size() * share, 0}, .color = color, .uv0 = {uv.Min() + uv.Size() * share, 0, 0}};
    }

    Vector3 position;
    Vector3 normal{0, 0, -1};
    Vector4 tangent{1, 0, 0, -1};
    Color32 color{255, 255, 255, 255};
    Vector4 uv0, uv1, uv2, uv3;
};

/// The mesh of a graphic, in the graphic's local space.
///
/// An image's quads run bottom left, top left, top right, bottom right; a text's run top left, top right, bottom
/// right, bottom left. The quad a, b, c, d is the triangles a, b, c and c, d, a.
class VertexBuilder {
public:
    static void Describe(TypeBuilder<VertexBuilder>& type);

    void Clear();

    int VertexCount() const { return static_cast<int>(m_Vertices.size()); }
    int IndexCount() const { return static_cast<int>(m_Indices.size()); }
    std::span<UiVertex> Vertices() { return m_Vertices; }
    std::span<const UiVertex> Vertices() const { return m_Vertices; }
    std::span<const uint32_t> Indices() const { return m_Indices; }
    /// Throws for a bad index.
    UiVertex& At(int index);

    void AddVertex(const UiVertex& vertex) { m_Vertices.push_back(vertex); }
    void AddVertex(Vector3 position, Color32 color, Vector2 uv);
    /// Throws unless the three vertices exist.
    void AddTriangle(int a, int b, int c);
    void AddQuad(const std::array<UiVertex, 4>& corners);
    /// A quad in an image's order, and one in a text's.
    void AddRect(const Rect& rect, Color32 color, const Rect& uv);
    void AddGlyphRect(const Rect& rect, Color32 color, const Rect& uv);

    /// Replaces the list's content with three vertices for each triangle.
    void GetTriangleStream(std::vector<UiVertex>& stream) const;
    /// Adds a triangle for every three vertices.
    void AddTriangleStream(std::span<const UiVertex> stream);

    /// Adds it to a mesh for drawing, moved and tinted, with the `ShaderChannels` that are asked for.
    void AppendTo(MeshData& data, const Matrix4& toMesh, Color tint, int channels) const;

    /// The box around the vertices; empty, at the origin, without any.
    Bounds GetBounds() const;

private:
    std::vector<UiVertex> m_Vertices;
    std::vector<uint32_t> m_Indices;
};

}  // namespace noxa
