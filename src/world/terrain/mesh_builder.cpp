/*
 * Collects vertex data in lists and writes them to a mesh in one go. An edit starts with one of
 * the BeginEditMesh calls, which choose the target and empty the lists, goes on with the Append
 * calls, and ends with EndEditMesh. The lists grow independently, so the caller has to append
 * equally many entries per vertex to those it uses.
 */
#include "world/terrain/mesh_builder.h"

#include "engine/core/error.h"
#include "engine/reflect/type_builder.h"

namespace noxa {
namespace {

/// The first `count` of them, or all for -1 and for more than there are.
template <class T>
std::span<const T> FirstOf(std::span<const T> items, int count) {
    // Negative counts are sorted out before the cast, which would turn them into huge ones.
    return count < 0 ? items : items.first(std::min(static_cast<size_t>(count), items.size()));
}

template <class T>
void Empty(std::vector<T>& list, bool trimExcess) {
    // Clearing keeps the capacity, so a builder that is used again need not allocate anew unless
    // trimming is asked for.
    list.clear();
    if (trimExcess) list.shrink_to_fit();
}

}  // namespace

void ET_MeshBuilder::BeginEditMesh() {
    // Without a target, EndEditMesh creates the mesh.
    m_Mesh = nullptr;
    Clear(false);
}

void ET_MeshBuilder::BeginEditMesh(Ref<Mesh>& mesh, bool destroyOld) {
    if (destroyOld) {
        if (mesh) mesh->Destroy();
        // The caller's reference is changed to the new mesh as well.
        mesh = Create<Mesh>();
    }
    if (!mesh) throw Error("There is no mesh to fill");
    m_Mesh = mesh;
    Clear(false);
}

void ET_MeshBuilder::Clear(bool trimExcess) {
    m_ExtraBounds = {};
    Empty(m_Data.positions, trimExcess);
    Empty(m_Data.tangents, trimExcess);
    Empty(m_Data.normals, trimExcess);
    Empty(m_Data.indices, trimExcess);
    Empty(m_Data.colors, trimExcess);
    for (auto& set : m_Data.uvs) Empty(set, trimExcess);
}

Mesh& ET_MeshBuilder::EndEditMesh(bool markNoLongerReadable, bool expandBounds) {
    if (!m_Mesh) m_Mesh = Create<Mesh>();
    Mesh& mesh = *m_Mesh;
    mesh.Clear();
    // A copy: the lists keep their contents until the next Clear.
    mesh.Edit() = m_Data;
    if (expandBounds) {
        const Bounds own = mesh.GetBounds();
        mesh.SetBounds({own.center + m_ExtraBounds.center, own.extents + m_ExtraBounds.extents});
    }
    if (markNoLongerReadable) mesh.DropCopy();
    return mesh;
}

void ET_MeshBuilder::AppendTriangles(std::span<const uint32_t> indices, uint32_t base, int count) {
    for (const uint32_t index : FirstOf(indices, count)) m_Data.indices.push_back(base + index);
}

void ET_MeshBuilder::AppendVertices(Vector3 position, int count) {
    // A negative count adds nothing here, unlike in the calls that take a span, where it means
    // all.
    m_Data.positions.insert(m_Data.positions.end(), std::max(count, 0), position);
}

void ET_MeshBuilder::AppendNormals(Vector3 normal, int count) {
    m_Data.normals.insert(m_Data.normals.end(), std::max(count, 0), normal);
}

void ET_MeshBuilder::AppendColors(std::span<const Color> colors, Color mixed, int count) {
    for (const Color color : FirstOf(colors, count)) m_Data.colors.push_back(Color32::From(color * mixed));
}

void ET_MeshBuilder::AppendTangents(std::span<const Vector2> tangents, int count) {
    for (const Vector2& tangent : FirstOf(tangents, count)) m_Data.tangents.emplace_back(tangent, 0, 0);
}

void ET_MeshBuilder::AppendUVs(int channel, Vector2 uv, int count) {
    // Other channels are dropped silently. Channels 0 and 2 go to sets 0 and 1.
    if (channel != 0 && channel != 2) return;
    std::vector<Vector4>& set = m_Data.uvs[channel / 2];
    set.insert(set.end(), std::max(count, 0), Vector4(uv, 0, 0));
}

void ET_MeshBuilder::AppendUVs(int channel, std::span<const Vector2> uvs, Rect area) {
    // Maps the unit square onto the area: for one from (0.5, 0) with size (0.25, 0.5), the point
    // (1, 1) becomes (0.75, 0.5).
    for (const Vector2& uv : uvs) AppendUVs(channel, area.Min() + uv * area.Size(), 1);
}

// Calls add up until the next Clear. Two calls with a centre and an extent of 1 along y raise the
// top by 4 and leave the bottom where it was.
void ET_MeshBuilder::ExpandBounds(Vector3 center, Vector3 extents) {
    m_ExtraBounds.center += center;
    m_ExtraBounds.extents += extents;
}

}  // namespace noxa
