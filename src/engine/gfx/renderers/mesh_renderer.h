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
    MeshRenderer() { m_IsMeshRenderer = true; }

    Bounds WorldBounds() const override;
    Geometry GeometryFor(const Camera& camera) override;
    void Prefetch(int step) const override {
        PrefetchMaterials(step);
        // From the filter's handle to the mesh's fields.
        if (step == 3) return m_Filter.Prefetch();
        const MeshFilter* filter = step < 3 ? m_Filter.Get() : nullptr;
        if (!filter) return;
        if (step == 2) __builtin_prefetch(&filter->sharedMesh);
        if (step == 1) filter->sharedMesh.Prefetch();
        if (step == 0) {
            if (const Mesh* mesh = filter->sharedMesh.Get()) mesh->Prefetch();
        }
    }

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
