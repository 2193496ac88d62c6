/*
 * Builds the vertex and index lists of one graphic, exposes them to scripts and copies them into
 * the mesh that is drawn. Quads and rectangles end up in `AddQuad`, which shares four vertices
 * between two triangles. Code that wants to rework loose triangles takes them out with
 * `GetTriangleStream` and, after a `Clear`, puts them back with `AddTriangleStream`. `AppendTo`
 * comes last and leaves the builder unchanged, so the same content can be appended again with
 * another matrix or tint.
 */
#include "engine/gui/graphics/vertex_builder.h"

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/gfx/resources/mesh.h"
#include "engine/reflect/type_builder.h"

namespace noxa {

void UiVertex::Describe(TypeBuilder<UiVertex>& type) {
    type.Constructor<>()
        .Field("position", &UiVertex::position, Scripted)
        .Field("normal", &UiVertex::normal, Scripted)
        .Field("tangent", &UiVertex::tangent, Scripted)
        .Field("color", &UiVertex::color, Scripted)
        .Field("uv0", &UiVertex::uv0, Scripted)
        .Field("uv1", &UiVertex::uv1, Scripted)
        .Field("uv2", &UiVertex::uv2, Scripted)
        .Field("uv3", &UiVertex::uv3, Scripted);
}

// `GetVertex` hands scripts a copy, so a changed vertex has to go back through `SetVertex`.
void VertexBuilder::Describe(TypeBuilder<VertexBuilder>& type) {
    using Self = VertexBuilder;
    type.Constructor<>()
        .Property("vertexCount", &Self::VertexCount, Scripted)
        .Property("indexCount", &Self::IndexCount, Scripted)
        .Method("Clear", &Self::Clear, Scripted)
        .Method("GetVertex", [](Self& self, int index) -> UiVertex { return self.At(index); }, Scripted)
        .Method("SetVertex", [](Self& self, int index, const UiVertex& vertex) { self.At(index) = vertex; }, Scripted)
        .Method("AddVertex", [](Self& self, const UiVertex& vertex) { self.AddVertex(vertex); }, Scripted)
        .Method("AddTriangle", &Self::AddTriangle, Scripted);
}

void VertexBuilder::Clear() {
    m_Vertices.clear();
    m_Indices.clear();
}

// The reference holds only until vertices are next added or cleared, since the vector may move its
// storage.
UiVertex& VertexBuilder::At(int index) {
    if (index < 0 || index >= VertexCount()) throw Error(Format("No vertex {0} among {1}", index, VertexCount()));
    return m_Vertices[index];
}

void VertexBuilder::AddVertex(Vector3 position, Color32 color, Vector2 uv) {
    // The normal, the tangent and the other coordinates keep the defaults of `UiVertex`.
    m_Vertices.push_back({.position = position, .color = color, .uv0 = {uv, 0, 0}});
}

void VertexBuilder::AddTriangle(int a, int b, int c) {
    // All three are checked before any is stored, so a throw leaves no partial triangle behind.
    for (const int index : {a, b, c}) At(index);
    for (const int index : {a, b, c}) m_Indices.push_back(index);
}

void VertexBuilder::AddQuad(const std::array<UiVertex, 4>& corners) {
    // Taken before the insertion. With 4 vertices present, the new indices are 4, 5, 6 and 6, 7,
    // 4.
    const uint32_t first = VertexCount();
    m_Vertices.insert(m_Vertices.end(), corners.begin(), corners.end());
    m_Indices.insert(m_Indices.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
}

void VertexBuilder::AddRect(const Rect& rect, Color32 color, const Rect& uv) {
    const auto corner = [&](float x, float y) { return UiVertex::Within(rect, uv, {x, y}, color); };
    AddQuad({corner(0, 0), corner(0, 1), corner(1, 1), corner(1, 0)});
}

void VertexBuilder::AddGlyphRect(const Rect& rect, Color32 color, const Rect& uv) {
    const auto corner = [&](float x, float y) { return UiVertex::Within(rect, uv, {x, y}, color); };
    AddQuad({corner(0, 1), corner(1, 1), corner(1, 0), corner(0, 0)});
}

void VertexBuilder::GetTriangleStream(std::vector<UiVertex>& stream) const {
    stream.clear();
    // Shared vertices are repeated: a quad's 4 vertices and 6 indices give 6 entries.
    for (const uint32_t index : m_Indices) stream.push_back(m_Vertices[index]);
}

void VertexBuilder::AddTriangleStream(std::span<const UiVertex> stream) {
    // Leftover vertices are dropped: of 8, the first 6 are used. The stream must not view this
    // builder's own vertices, because adding may move them.
    for (const UiVertex& vertex : stream.first(stream.size() / 3 * 3)) {
        // The count before the push is the index that the vertex is about to get.
        m_Indices.push_back(VertexCount());
        m_Vertices.push_back(vertex);
    }
}

void VertexBuilder::AppendTo(MeshData& data, const Matrix4& toMesh, Color tint, int channels) const {
    // Indices here start at 0, so they are shifted past the vertices that the mesh already holds.
    const uint32_t first = data.positions.size();
    for (const uint32_t index : m_Indices) data.indices.push_back(first + index);

    // A white tint would change nothing, so the conversion to `Color` and back is skipped.
    const bool tinted = tint != Color::white;
    for (const UiVertex& vertex : m_Vertices) {
        data.positions.push_back(TransformPoint(toMesh, vertex.position));
        data.colors.push_back(tinted ? Color32::From(vertex.color.ToColor() * tint) : vertex.color);
        data.uvs[0].push_back(vertex.uv0);
        // Optional arrays grow only when asked for. Everything appended to one mesh needs the same
        // `channels`, or these arrays fall out of step with the positions.
        if (channels & ShaderChannels::kTexCoord1) data.uvs[1].push_back(vertex.uv1);
        if (channels & ShaderChannels::kTexCoord2) data.uvs[2].push_back(vertex.uv2);
        if (channels & ShaderChannels::kTexCoord3) data.uvs[3].push_back(vertex.uv3);
        if (channels & ShaderChannels::kNormal) data.normals.push_back(Normalized(TransformVector(toMesh, vertex.normal)));
        if (channels & ShaderChannels::kTangent) {
            // Only the direction is transformed; `w` is carried over as it is.
            data.tangents.emplace_back(Normalized(TransformVector(toMesh, Vector3(vertex.tangent))), vertex.tangent.w);
        }
    }
}

Bounds VertexBuilder::GetBounds() const {
    // Without this, the untouched infinities would form an inverted box.
    if (m_Vertices.empty()) return {};
    Vector3 min(kInfinity), max(-kInfinity);
    for (const UiVertex& vertex : m_Vertices) {
        min = glm::min(min, vertex.position);
        max = glm::max(max, vertex.position);
    }
    return Bounds::MinMax(min, max);
}

}  // namespace noxa
