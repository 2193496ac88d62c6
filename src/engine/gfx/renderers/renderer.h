#pragma once

#include <map>
#include <vector>

#include "engine/gfx/resources/mesh.h"
#include "engine/gfx/shading/material.h"
#include "engine/scene/component.h"

namespace noxa {

class Camera;
class LodGroup;

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };
enum class ProbeUsage { Off, BlendProbes };
void Describe(TypeBuilder<ShadowCastingMode>& type);
void Describe(TypeBuilder<ProbeUsage>& type);

/// A component that cameras draw while it is enabled. A derived class supplies bounds and geometry, and calls this
/// class's `OnEnable`, `OnDisable` and `Dispose` from its own.
///
/// Material n draws sub-mesh n; a surplus material draws the last sub-mesh again, and an empty slot draws nothing.
class Renderer : public Component {
public:
    struct Geometry {
        Mesh* mesh = nullptr;  ///< Null: nothing to draw.
        Matrix4 toWorld;
        /// Set for a mesh that the device bends: each bone's matrix from the mesh's space to the object's, then one
        /// for the vertices that no bone moves. They stay good as long as the mesh.
        std::span<const Matrix4> bones;
    };

    static void Describe(TypeBuilder<Renderer>& type);

    /// The enabled ones.
    static std::span<Renderer* const> All();
    /// The layer of each of `All()`, in the same order, as their objects have it now.
    static std::span<const uint8_t> Layers();

    /// Asked once for each camera, so it should be cheap.
    virtual Bounds WorldBounds() const = 0;
    /// Asked only of a renderer that the camera sees, or whose shadow it may see. The mesh may be rebuilt here for
    /// that camera; it is drawn before the next one asks. No object may be switched on or off from here.
    virtual Geometry GeometryFor(const Camera& camera) = 0;
    /// For geometry with bones, drawn with a shader that cannot bend it: the mesh bent on the processor, in the
    /// object's space.
    virtual Mesh* BentOnProcessor() { return nullptr; }

    /// A loop that culls many renderers calls this for each of the next ones, with `step` from `kPrefetchSteps - 1`
    /// down to 0 as the renderer comes nearer. Each step asks for the memory that the one before has found the
    /// address of: the renderer's materials, and what its bounds and geometry are read from.
    static constexpr int kPrefetchSteps = 4;
    virtual void Prefetch(int step) const { PrefetchMaterials(step); }

    const std::vector<Ref<Material>>& SharedMaterials() const { return m_Materials; }
    void SetSharedMaterials(std::vector<Ref<Material>> materials) { m_Materials = std::move(materials); }
    Material* SharedMaterial() const { return m_Materials.empty() ? nullptr : m_Materials[0].Get(); }
    void SetSharedMaterial(Ref<Material> material);

    /// These first replace the shared materials with copies, named "... (Instance)", that only this renderer uses.
    /// A copy that nothing else refers to is destroyed with the renderer.
    const std::vector<Ref<Material>>& OwnMaterials();
    Material* OwnMaterial();
    /// Like the shared setters: its own copies among them stay its own, and any other is copied on the next access.
    void SetOwnMaterials(std::vector<Ref<Material>> materials) { SetSharedMaterials(std::move(materials)); }
    void SetOwnMaterial(Ref<Material> material) { SetSharedMaterial(std::move(material)); }

    /// Blocks are copied both ways. One for a material index takes the place of the renderer's for that material;
    /// an empty one counts as none.
    void SetPropertyBlock(const PropertyBlock& block) { m_Block = block; }
    void SetPropertyBlock(const PropertyBlock& block, int materialIndex) { m_SlotBlocks[materialIndex] = block; }
    void GetPropertyBlock(PropertyBlock& block) const { block = m_Block; }
    void GetPropertyBlock(PropertyBlock& block, int materialIndex) const;
    bool HasPropertyBlock() const;
    /// The block that a material is drawn with, or null.
    const PropertyBlock* BlockFor(int materialIndex) const;

    std::string SortingLayerName() const;
    void SetSortingLayerName(std::string_view name);

    /// Whether a camera drew it or its shadow in this frame or the one before.
    bool IsVisible() const;

    int sortingLayerId = 0;
    int sortingOrder = 0;
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    int lightmapIndex = -1;
    Vector4 lightmapScaleOffset{1, 1, 0, 0};
    ProbeUsage reflectionProbeUsage = ProbeUsage::BlendProbes;
    /// Off: lit by the scene's flat ambient colour rather than by its ambient probe. A lightmap takes the place of
    /// both.
    ProbeUsage lightProbeUsage = ProbeUsage::BlendProbes;
    /// Whether a camera that culls occluded objects may leave this one out; every renderer counts as one that moves.
    bool allowOcclusionWhenDynamic = true;

protected:
    /// The renderer's own part of `Prefetch`: its first material.
    void PrefetchMaterials(int step) const {
        if (m_Materials.empty()) return;
        if (step == 2) __builtin_prefetch(m_Materials.data());
        if (step == 1) m_Materials[0].Prefetch();
        if (step == 0) {
            if (const Material* material = m_Materials[0].Get()) material->Prefetch();
        }
    }

    void OnEnable() override;
    void OnDisable() override;
    void Dispose() override;

private:
    friend class LodGroup;
    friend class VisibleSet;

    void MakeOwn(Ref<Material>& material);
    void ForgetUnusedCopies();

    std::vector<Ref<Material>> m_Materials;
    std::vector<Ref<Material>> m_Own;
    PropertyBlock m_Block;
    std::map<int, PropertyBlock> m_SlotBlocks;
    Ref<LodGroup> m_LodGroup;
    uint32_t m_LodLevels = 0;  // One bit for each level that lists it.
    int m_ListSlot = -1;
    int m_LastSeenFrame = -2;

protected:
    /// Set by the commonest kind, a `MeshRenderer`, so that a loop over many renderers calls it directly.
    bool m_IsMeshRenderer = false;
};

}  // namespace noxa
