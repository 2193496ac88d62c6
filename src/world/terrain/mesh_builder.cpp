#include "world/terrain/mesh_builder.h"

#include "engine/reflect/type_builder.h"

namespace noxa {

void ET_MeshBuilder::BeginEditMesh() {
    m_Data.Clear();
    m_ExtraBounds = {};
}

Mesh& ET_MeshBuilder::EndEditMesh(bool markNoLongerReadable, bool expandBounds) const {
    Mesh& mesh = Create<Mesh>(m_Data);
    if (expandBounds) {
        const Bounds own = mesh.GetBounds();
        mesh.SetBounds({own.center + m_ExtraBounds.center, own.extents + m_ExtraBounds.extents});
    }
    if (markNoLongerReadable) mesh.DropCopy();
    return mesh;
}

void ET_MeshBuilder::AppendTriangles(std::span<const uint32_t> indices, uint32_t base) {
    for (const uint32_t index : indices) m_Data.indices.push_back(base + index);
}

void ET_MeshBuilder::AppendVertices(Vector3 position, int count) {
    m_Data.positions.insert(m_Data.positions.end(), count, position);
}

void ET_MeshBuilder::AppendNormals(Vector3 normal, int count) {
    m_Data.normals.insert(m_Data.normals.end(), count, normal);
}

void ET_MeshBuilder::AppendColors(std::span<const Color> colors, Color mixed) {
    for (const Color color : colors) m_Data.colors.push_back(Color32::From(color * mixed));
}

void ET_MeshBuilder::AppendTangents(std::span<const Vector2> tangents) {
    for (const Vector2& tangent : tangents) m_Data.tangents.emplace_back(tangent, 0, 0);
}

void ET_MeshBuilder::AppendUVs(int channel, Vector2 uv, int count) {
    if (channel != 0 && channel != 2) return;
    std::vector<Vector4>& set = m_Data.uvs[channel / 2];
    set.insert(set.end(), count, Vector4(uv, 0, 0));
}

void ET_MeshBuilder::AppendUVs(int channel, std::span<const Vector2> uvs, Rect area) {
    for (const Vector2& uv : uvs) AppendUVs(channel, area.Min() + uv * area.Size(), 1);
}

void ET_MeshBuilder::ExpandBounds(Vector3 center, Vector3 extents) {
    m_ExtraBounds.center += center;
    m_ExtraBounds.extents += extents;
}

}  // namespace noxa
