#pragma once

#include "engine/gfx/renderers/renderer.h"

namespace noxa {

/// Holds the mesh of its object.
class MeshFilter final : public Component {
public:
    static void Describe(TypeBuilder<MeshFilter>& type);

    /// First replaces the shared mesh with a copy, or with an empty mesh if there is none.
    Mesh& OwnMesh();
    void SetOwnMesh(Ref<Mesh> mesh) { m_Own = sharedMesh = std::move(mesh); }

    Ref<Mesh> sharedMesh;

private:
    Ref<Mesh> m_Own;
};

/// Draws the mesh of its object's `MeshFilter`.
class MeshRenderer final : public Renderer {
public:
    Bounds WorldBounds() const override;
    Geometry GeometryFor(const Camera& camera) override;

private:
    void OnCreate() override;
    void OnTransformChanged() override { m_BoundsRevision = 0; }
    Mesh* FindMesh() const;
    /// The mesh, with `m_ToWorld` and `m_Bounds` brought up to date for it.
    Mesh* PlacedMesh() const;

    mutable Ref<MeshFilter> m_Filter;
    mutable Matrix4 m_ToWorld;
    mutable Bounds m_Bounds;
    mutable int32_t m_BoundsMesh = 0;
    mutable uint32_t m_BoundsRevision = 0;
    bool m_HearsOfMoves = false;
};

}  // namespace noxa
