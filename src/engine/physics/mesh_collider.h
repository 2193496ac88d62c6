#pragma once

#include "engine/gfx/resources/mesh.h"
#include "engine/physics/collider.h"

namespace noxa {

/// Collides as the triangles of a mesh, which it copies when it is first asked about; set the mesh again after
/// changing it. Without a mesh of its own it takes that of its object's `MeshFilter` when it is created.
class MeshCollider final : public Collider {
public:
    static void Describe(TypeBuilder<MeshCollider>& type);

    Ref<Mesh> SharedMesh() const { return m_Mesh; }
    void SetSharedMesh(Ref<Mesh> mesh);

    std::optional<ColliderShape> Shape() const override;

private:
    void OnCreate() override;

    Ref<Mesh> m_Mesh;
    mutable bool m_Copied = false;
    mutable std::shared_ptr<const MeshShape::Triangles> m_Triangles;
};

}  // namespace noxa
