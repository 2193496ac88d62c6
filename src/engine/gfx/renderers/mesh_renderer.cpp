/*
 * Finds the mesh in the object's `MeshFilter` and caches its matrix and world bounds. Bounds and
 * geometry both go through `PlacedMesh`, which refreshes the two together.
 */
#include "engine/gfx/renderers/mesh_renderer.h"

#include "engine/scene/scene_object.h"

namespace noxa {

void MeshFilter::Describe(TypeBuilder<MeshFilter>& type) {
    type.Field("sharedMesh", &MeshFilter::sharedMesh, Stored | Scripted)
        .Property("mesh", &MeshFilter::OwnMesh, &MeshFilter::SetOwnMesh, Scripted);
}

Mesh& MeshFilter::OwnMesh() {
    // A mesh that is already the filter's own is returned as it is, so repeated access makes one
    // copy.
    if (!sharedMesh || sharedMesh != m_Own)
        SetOwnMesh(sharedMesh ? static_cast<Mesh&>(sharedMesh->Clone()) : Create<Mesh>());
    return *sharedMesh;
}

Mesh* MeshRenderer::FindMesh() const {
    if (!m_Filter) m_Filter = Owner().GetComponent<MeshFilter>();
    return m_Filter ? m_Filter->sharedMesh.Get() : nullptr;
}

Mesh* MeshRenderer::PlacedMesh() const {
    Mesh* mesh = FindMesh();
    // The id is compared too, since two meshes may have the same revision. A move sets the stored
    // revision to 0 to force a refresh; before `OnCreate` no moves are reported, so nothing cached
    // is relied on.
    if (mesh && (!m_HearsOfMoves || m_BoundsMesh != mesh->InstanceId() || m_BoundsRevision != mesh->Revision())) {
        m_ToWorld = Owner().GetTransform().LocalToWorld();
        m_Bounds = mesh->GetBounds().Transformed(m_ToWorld);
        m_BoundsMesh = mesh->InstanceId();
        m_BoundsRevision = mesh->Revision();
    }
    return mesh;
}

Bounds MeshRenderer::WorldBounds() const {
    return PlacedMesh() ? m_Bounds : Bounds{Owner().GetTransform().Position(), {}};
}

Renderer::Geometry MeshRenderer::GeometryFor(const Camera&) {
    Mesh* mesh = PlacedMesh();
    return {mesh, mesh ? m_ToWorld : Matrix4()};
}

void MeshRenderer::OnCreate() {
    WatchTransform();
    m_HearsOfMoves = true;
    m_BoundsRevision = 0;
}

}  // namespace noxa
