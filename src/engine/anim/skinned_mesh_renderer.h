#pragma once

#include "engine/gfx/renderers/renderer.h"
#include "engine/gfx/resources/mesh.h"
#include "engine/scene/transform.h"

namespace noxa {

/// Draws a mesh bent by bones. It is skinned on the processor, so every shader serves, and only when it is seen in
/// a new pose. Vertices of a bone that is missing stay where the mesh has them, relative to this object.
class SkinnedMeshRenderer final : public Renderer {
public:
    static void Describe(TypeBuilder<SkinnedMeshRenderer>& type);

    /// The mesh in its present pose, in this object's space; null without a mesh. Good until the pose changes.
    Mesh* PosedMesh();
    /// Copies the present pose, scale included, for an object with this one's position and rotation.
    void BakeMesh(Mesh& target);

    Bounds WorldBounds() const override;
    Geometry GeometryFor(const Camera& camera) override;

    Ref<Mesh> sharedMesh;
    /// One for each of the mesh's bind poses.
    std::vector<Ref<Transform>> bones;
    /// Both are kept for content and scripts: the bounds follow all the bones, seen or not.
    Ref<Transform> rootBone;
    bool updateWhenOffscreen = false;

private:
    /// Tells one state of a mesh from every other.
    using MeshStamp = std::pair<int32_t, uint32_t>;

    void Dispose() override;
    MeshStamp Stamp() const { return {sharedMesh.Id(), sharedMesh->Revision()}; }
    bool HasSkin() const;
    /// From the mesh's space to the world, for the vertices of one bone.
    Matrix4 BoneToWorld(size_t bone) const;
    void MeasureBones() const;

    Ref<Mesh> m_Posed;
    MeshStamp m_PosedFrom;
    std::vector<Matrix4> m_Palette;  // What m_Posed was skinned with.

    mutable MeshStamp m_MeasuredFrom;
    mutable std::vector<std::optional<Bounds>> m_BoneBounds;  // Of the vertices that each bone moves.
};

}  // namespace noxa
