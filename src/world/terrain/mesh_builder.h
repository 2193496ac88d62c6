#pragma once

#include <span>

#include "engine/gfx/resources/mesh.h"

namespace noxa {

/// Assembles one mesh after the other from attributes that are appended in bulk, and reuses its lists between meshes
/// until it is cleared with `trimExcess`. The caller gives every vertex one entry of each attribute that it uses.
/// Wherever a count is asked for, -1 takes the whole list.
class ET_MeshBuilder {
public:
    /// Since the last begin or clear.
    int VertexCount() const { return static_cast<int>(m_Data.positions.size()); }

    /// The next end makes a new mesh.
    void BeginEditMesh();
    /// The next end fills `mesh`, which must exist, or with `destroyOld` a new one that takes its place in `mesh`.
    void BeginEditMesh(Ref<Mesh>& mesh, bool destroyOld);
    /// Empties the lists; `trimExcess` gives back the room that they have grown.
    void Clear(bool trimExcess);
    /// Fills the mesh. `expandBounds` adds what `ExpandBounds` has gathered to the bounds of its positions. The lists
    /// stay filled until the next begin or clear.
    Mesh& EndEditMesh(bool markNoLongerReadable, bool expandBounds);

    /// Each plus `base`.
    void AppendTriangles(std::span<const uint32_t> indices, uint32_t base, int count = -1);
    void AppendVertices(Vector3 position, int count);
    void AppendNormals(Vector3 normal, int count);
    /// Each is multiplied by `mixed`.
    void AppendColors(std::span<const Color> colors, Color mixed, int count = -1);
    /// As (x, y, 0, 0).
    void AppendTangents(std::span<const Vector2> tangents, int count = -1);
    /// Channel 0 is the first set, and channel 2 the second, which becomes the mesh's set 1. Any other takes nothing.
    void AppendUVs(int channel, Vector2 uv, int count);
    /// Each is mapped into `area`.
    void AppendUVs(int channel, std::span<const Vector2> uvs, Rect area = {0, 0, 1, 1});
    /// Makes room for what the shader adds. Centres and extents add up; this is no union.
    void ExpandBounds(Vector3 center, Vector3 extents);

private:
    Ref<Mesh> m_Mesh;  // Empty: the end makes one.
    MeshData m_Data;
    Bounds m_ExtraBounds;
};

}  // namespace noxa
