#pragma once

#include <span>

#include "engine/gfx/resources/mesh.h"

namespace noxa {

/// Assembles one mesh after the other from attributes that are appended in bulk, and reuses its lists. The caller
/// gives every vertex one entry of each attribute that it uses.
class ET_MeshBuilder {
public:
    int VertexCount() const { return static_cast<int>(m_Data.positions.size()); }

    void BeginEditMesh();
    /// Makes the mesh. `expandBounds` adds what `ExpandBounds` has gathered to the bounds of its positions.
    Mesh& EndEditMesh(bool markNoLongerReadable, bool expandBounds) const;

    void AppendTriangles(std::span<const uint32_t> indices, uint32_t base);
    void AppendVertices(Vector3 position, int count);
    void AppendNormals(Vector3 normal, int count);
    /// Each is multiplied by `mixed`.
    void AppendColors(std::span<const Color> colors, Color mixed);
    void AppendTangents(std::span<const Vector2> tangents);
    /// Channel 0 is the first set, and channel 2 the second, which becomes the mesh's set 1. Any other takes nothing.
    void AppendUVs(int channel, Vector2 uv, int count);
    /// Each is mapped into `area`.
    void AppendUVs(int channel, std::span<const Vector2> uvs, Rect area = {0, 0, 1, 1});
    /// Makes room for what the shader adds. Centres and extents add up; this is no union.
    void ExpandBounds(Vector3 center, Vector3 extents);

private:
    MeshData m_Data;
    Bounds m_ExtraBounds;
};

}  // namespace noxa
