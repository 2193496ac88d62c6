/*
 * Gives a collider the triangles of a mesh, as a copy that is made on the first call of Shape()
 * and shared from then on. Setting a mesh, even the same one, throws the copy away and marks the
 * collider, so that the world asks again and gets a new one. Moving the object changes only the
 * matrix, rotation and scale around the copy.
 */
#include "engine/physics/mesh_collider.h"

#include "engine/core/log.h"
#include "engine/gfx/renderers/mesh_renderer.h"
#include "engine/scene/scene_object.h"

namespace noxa {
namespace {

std::shared_ptr<const MeshShape::Triangles> CopyTriangles(const Mesh& mesh) {
    if (!mesh.IsReadable()) throw Error("A collider's mesh must be readable");
    const MeshData& data = mesh.Data();
    data.Validate();
    if (data.indices.size() < 3) return nullptr;

    // Not the mesh's own bounds: those may have been set by hand.
    Bounds bounds{data.positions[data.indices[0]], {}};
    for (const uint32_t index : data.indices) bounds.Encapsulate(data.positions[index]);
    return std::make_shared<MeshShape::Triangles>(MeshShape::Triangles{data.positions, data.indices, bounds});
}

}  // namespace

void MeshCollider::Describe(TypeBuilder<MeshCollider>& type) {
    type.Property("sharedMesh", &MeshCollider::SharedMesh, &MeshCollider::SetSharedMesh, Stored | Scripted);
}

void MeshCollider::SetSharedMesh(Ref<Mesh> mesh) {
    m_Copied = false;
    m_Triangles.reset();
    Change(m_Mesh, std::move(mesh));
}

std::optional<ColliderShape> MeshCollider::Shape() const {
    // The flag is set before copying, so a mesh that fails is not tried again at each call, but
    // only after SetSharedMesh has cleared it.
    if (!std::exchange(m_Copied, true) && m_Mesh) RunLogged([this] { m_Triangles = CopyTriangles(*m_Mesh); }, Place());
    if (!m_Triangles) return std::nullopt;
    const Transform& transform = GetTransform();
    return MeshShape{m_Triangles, transform.LocalToWorld(), transform.Rotation(), transform.LossyScale()};
}

void MeshCollider::OnCreate() {
    Collider::OnCreate();
    if (const auto* filter = Owner().GetComponent<MeshFilter>(); filter && !m_Mesh) SetSharedMesh(filter->sharedMesh);
}

}  // namespace noxa
