/*
 * Holds what all kinds of renderer share: the list of enabled ones, their materials and their
 * property blocks. `OnEnable` and `OnDisable` keep two parallel arrays, renderers and layers, in
 * step, and each renderer remembers its slot in them. Materials are shared until someone asks for
 * the renderer's own; then the slots are switched to copies, which `m_Own` records so that they
 * are not copied twice and can be destroyed in `Dispose`.
 */
#include "engine/gfx/renderers/renderer.h"

#include "engine/core/service.h"
#include "engine/core/time.h"
#include "engine/gfx/renderers/lod_group.h"
#include "engine/gfx/renderers/sorting_layers.h"
#include "engine/scene/scene_object.h"

namespace noxa {
namespace {

struct EnabledRenderers {
    std::vector<Renderer*> all;
    /// Each one's object's layer, so that a walk that leaves most of them out by layer reads none of them.
    std::vector<uint8_t> layers;
    uint32_t layersAsOf = 0;  // The objects' layer revision that `layers` holds.
};

}  // namespace

void Describe(TypeBuilder<ShadowCastingMode>& type) {
    using enum ShadowCastingMode;
    type.Constant("Off", Off).Constant("On", On).Constant("TwoSided", TwoSided).Constant("ShadowsOnly", ShadowsOnly);
}

void Describe(TypeBuilder<ProbeUsage>& type) {
    type.Constant("Off", ProbeUsage::Off).Constant("BlendProbes", ProbeUsage::BlendProbes);
}

// The sorting layer is stored by name, while its id is open to scripts but not stored. Likewise,
// of the four material properties just the shared list is stored.
void Renderer::Describe(TypeBuilder<Renderer>& type) {
    type.Property("sharedMaterials", &Renderer::SharedMaterials, &Renderer::SetSharedMaterials, Stored | Scripted)
        .Property("sharedMaterial", &Renderer::SharedMaterial, &Renderer::SetSharedMaterial, Scripted)
        .Property("materials", &Renderer::OwnMaterials, &Renderer::SetOwnMaterials, Scripted)
        .Property("material", &Renderer::OwnMaterial, &Renderer::SetOwnMaterial, Scripted)
        .Property("sortingLayerName", &Renderer::SortingLayerName, &Renderer::SetSortingLayerName, Stored | Scripted)
        .Field("sortingLayerID", &Renderer::sortingLayerId, Scripted)
        .Field("sortingOrder", &Renderer::sortingOrder, Stored | Scripted)
        .Field("shadowCastingMode", &Renderer::shadowCastingMode, Stored | Scripted)
        .Field("receiveShadows", &Renderer::receiveShadows, Stored | Scripted)
        .Field("lightmapIndex", &Renderer::lightmapIndex, Stored | Scripted)
        .Field("lightmapScaleOffset", &Renderer::lightmapScaleOffset, Stored | Scripted)
        .Field("reflectionProbeUsage", &Renderer::reflectionProbeUsage, Stored | Scripted)
        .Field("lightProbeUsage", &Renderer::lightProbeUsage, Stored | Scripted)
        .Field("allowOcclusionWhenDynamic", &Renderer::allowOcclusionWhenDynamic, Stored | Scripted)
        .Property("bounds", &Renderer::WorldBounds, Scripted)
        .Property("isVisible", &Renderer::IsVisible, Scripted)
        .Method("HasPropertyBlock", &Renderer::HasPropertyBlock, Scripted)
        .Method(
            "GetPropertyBlock", [](Renderer& self, PropertyBlock& block) { self.GetPropertyBlock(block); }, Scripted)
        .Method(
            "GetPropertyBlock",
            [](Renderer& self, PropertyBlock& block, int index) { self.GetPropertyBlock(block, index); }, Scripted)
        .Method(
            "SetPropertyBlock",
            [](Renderer& self, const PropertyBlock* block) { self.SetPropertyBlock(block ? *block : PropertyBlock()); },
            Scripted)
        .Method(
            "SetPropertyBlock",
            [](Renderer& self, const PropertyBlock* block, int index) {
                // Null from a script becomes an empty block, which removes the override for this
                // index.
                self.SetPropertyBlock(block ? *block : PropertyBlock(), index);
            },
            Scripted);
}

std::span<Renderer* const> Renderer::All() {
    return Service<EnabledRenderers>().all;
}

std::span<const uint8_t> Renderer::Layers() {
    EnabledRenderers& enabled = Service<EnabledRenderers>();
    // One revision covers the layers of all objects, so a change to any of them rereads the whole
    // list, and otherwise the call costs one comparison.
    if (enabled.layersAsOf != SceneObject::LayerRevision()) {
        for (size_t index = 0; index < enabled.all.size(); ++index)
            enabled.layers[index] = static_cast<uint8_t>(enabled.all[index]->Owner().Layer());
        enabled.layersAsOf = SceneObject::LayerRevision();
    }
    return enabled.layers;
}

void Renderer::OnEnable() {
    EnabledRenderers& enabled = Service<EnabledRenderers>();
    m_ListSlot = static_cast<int>(enabled.all.size());
    enabled.all.push_back(this);
    enabled.layers.push_back(static_cast<uint8_t>(Owner().Layer()));
}

void Renderer::OnDisable() {
    // A renderer that is not in the list has slot -1, so a second call does nothing.
    if (m_ListSlot < 0) return;
    EnabledRenderers& enabled = Service<EnabledRenderers>();
    // The last renderer fills the gap, which takes the same time however long the list is but does
    // not keep its order. With A, B, C and D, removing B leaves A, D, C.
    enabled.all[m_ListSlot] = enabled.all.back();
    enabled.layers[m_ListSlot] = enabled.layers.back();
    enabled.all.back()->m_ListSlot = m_ListSlot;
    enabled.all.pop_back();
    enabled.layers.pop_back();
    // Must come last: if this renderer is itself the last in the list, the line that updates the
    // moved one's slot has just written to it.
    m_ListSlot = -1;
}

void Renderer::Dispose() {
    Component::Dispose();
    // Lets go of the slots first, so that a copy used nowhere else has `m_Own` as its one holder
    // and passes the test below.
    m_Materials.clear();
    for (const Ref<Material>& own : m_Own) {
        if (own && own->HasOneHolder()) own->DestroyImmediate();
    }
}

void Renderer::SetSharedMaterial(Ref<Material> material) {
    // A renderer without materials gets its first slot here; the other slots of a longer list
    // stay.
    if (m_Materials.empty()) m_Materials.emplace_back();
    m_Materials[0] = std::move(material);
}

void Renderer::MakeOwn(Ref<Material>& material) {
    // Empty slots stay empty, and a copy made earlier is not copied again. One material shared by
    // two slots ends up as two separate copies, since each slot is replaced by itself.
    if (!material || std::ranges::count(m_Own, material) > 0) return;
    material = material->Copy();
    material->SetName(material->Name() + " (Instance)");
    m_Own.push_back(material);
}

void Renderer::ForgetUnusedCopies() {
    // A copy that has left the slots no longer counts as the renderer's own. If it is put back
    // after that, it is copied like any foreign material.
    std::erase_if(m_Own, [&](const Ref<Material>& own) { return std::ranges::count(m_Materials, own) == 0; });
}

const std::vector<Ref<Material>>& Renderer::OwnMaterials() {
    ForgetUnusedCopies();
    for (Ref<Material>& material : m_Materials) MakeOwn(material);
    return m_Materials;
}

Material* Renderer::OwnMaterial() {
    ForgetUnusedCopies();
    // Copies the first slot alone; the others go on sharing theirs.
    if (!m_Materials.empty()) MakeOwn(m_Materials[0]);
    return SharedMaterial();
}

bool Renderer::HasPropertyBlock() const {
    return !m_Block.IsEmpty() ||
           std::ranges::any_of(m_SlotBlocks, [](const auto& slot) { return !slot.second.IsEmpty(); });
}

void Renderer::GetPropertyBlock(PropertyBlock& block, int materialIndex) const {
    if (const auto found = m_SlotBlocks.find(materialIndex); found != m_SlotBlocks.end()) {
        block = found->second;
    } else {
        // Does not fall back to the renderer's block, unlike `BlockFor`: the caller learns what
        // was set for this index, and old contents of its block are wiped.
        block.Clear();
    }
}

const PropertyBlock* Renderer::BlockFor(int materialIndex) const {
    const auto found = m_SlotBlocks.find(materialIndex);
    // An index whose block is empty is drawn with the renderer's block, just like an index that
    // was never set.
    if (found != m_SlotBlocks.end() && !found->second.IsEmpty()) return &found->second;
    return m_Block.IsEmpty() ? nullptr : &m_Block;
}

std::string Renderer::SortingLayerName() const {
    return SortingLayers::IdToName(sortingLayerId);
}

void Renderer::SetSortingLayerName(std::string_view name) {
    sortingLayerId = SortingLayers::NameToId(name);
}

bool Renderer::IsVisible() const {
    // In frame 10, a renderer last seen in frame 9 or 10 is visible. The initial -2 keeps one that
    // was never seen invisible even in frame 0, where the limit is -1.
    return m_LastSeenFrame >= Time::FrameCount() - 1;
}

}  // namespace noxa
