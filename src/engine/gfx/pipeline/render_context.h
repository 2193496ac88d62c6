#pragma once

#include "engine/gfx/lighting/light_set.h"
#include "engine/gfx/pipeline/command_buffer.h"
#include "engine/gfx/pipeline/instance_runs.h"
#include "engine/gfx/pipeline/mesh_batches.h"
#include "engine/gfx/pipeline/visible_set.h"

namespace noxa {

class Projector;

/// Which of the camera's visible objects to draw, and with which of their passes.
struct DrawFilter {
    std::vector<PropertyId> tags{shader_ids::kForwardTag};
    QueueRange queues;
    LayerMask layers = LayerMask::kEverything;
};

enum class RenderQueueType { Opaque, Transparent };
void Describe(TypeBuilder<RenderQueueType>& type);

/// A `DrawFilter` as a feature's content gives it.
struct FilterSettings {
    static void Describe(TypeBuilder<FilterSettings>& type);

    /// Without pass names it takes the passes that cameras draw.
    DrawFilter ToFilter() const;

    RenderQueueType renderQueueType = RenderQueueType::Opaque;
    LayerMask layerMask;
    std::vector<std::string> passNames;
};

/// Where passes draw. Everything happens inside the call, to the target and with the view that are set at the time.
class RenderContext {
public:
    /// The buffer keeps its steps.
    void Execute(const CommandBuffer& commands);
    /// Draws from what the camera has culled; outside a camera there is nothing.
    void DrawRenderers(const DrawFilter& filter, DrawOrder order);

    // The steps of a command buffer, without one.
    RenderTexture& GetTemporary(PropertyId name, const TargetDescription& description,
                                FilterMode filter = FilterMode::Bilinear);
    void ReleaseTemporary(PropertyId name);
    /// `area` is a share of the target. A depth target of another size or sample count is left out.
    void SetTarget(RenderTexture& color, RenderTexture* depth = nullptr, Rect area = kWhole);
    void Clear(bool depth, std::optional<Color> color);
    void Blit(Texture& source, RenderTexture& destination, Material* material = nullptr, int pass = -1,
              Rect area = kWhole);
    void SetView(const Matrix4& view, const Matrix4& projection);

    /// Null if it names nothing at present.
    Texture* Resolve(const TargetId& id) const;
    RenderTexture* ResolveTarget(const TargetId& id) const;

    static constexpr Rect kWhole{0, 0, 1, 1};

    /// Takes the back of each triangle for its front, as a mirrored view needs.
    bool invertCulling = false;

private:
    friend class ForwardRenderer;
    friend class ShadowMap;

    void Run(const CommandBuffer::Borrow& step, const CommandBuffer&);
    void Run(const CommandBuffer::GiveBack& step, const CommandBuffer&);
    void Run(const CommandBuffer::Bind& step, const CommandBuffer&);
    void Run(const CommandBuffer::Wipe& step, const CommandBuffer&);
    void Run(const CommandBuffer::Copy& step, const CommandBuffer&);
    void Run(const CommandBuffer::Draw& step, const CommandBuffer& buffer);
    void Run(const CommandBuffer::GlobalTexture& step, const CommandBuffer&);
    void Run(const CommandBuffer::GlobalVector& step, const CommandBuffer&);
    void Run(const CommandBuffer::Sample& step, const CommandBuffer&);

    void SetTargetById(const TargetId& color, const TargetId& depth);
    void DrawShadowCasters(const Frustum& volume);
    void DrawProjector(const Projector& projector);
    void DrawMesh(const DrawItem& item, int pass);
    void CopyDepth(RenderTexture& from, RenderTexture& to);

    VisibleSet m_Visible;
    LightSet m_Lights;
    DrawExtras m_Extras;
    /// How the lights fall on each item that a grouping compares, worked out once per item and kept for that
    /// grouping: an index into `m_Lighting`.
    uint32_t LightingOf(const DrawItem& item);
    /// What `LightingOf` has kept for the item in this grouping, or null: it asks nothing of the lights.
    const LightSet::Lighting* KeptLightingOf(const DrawItem& item) const;
    /// Where an item's answer lies in `m_Lighting`: a table of open addresses, kept from grouping to grouping so that
    /// a steady frame allocates nothing.
    size_t LightingSlot(const DrawItem* item) const;
    std::vector<std::pair<const DrawItem*, uint32_t>> m_LightingSlots;
    std::vector<LightSet::Lighting> m_Lighting;  // Its memory is kept from grouping to grouping.
    /// The items of a grouping that have a pass to draw.
    std::vector<const DrawItem*> m_Drawn;
    MeshBatches m_Batches;
    InstanceRuns m_Instances;
    InstanceRuns m_CasterInstances;
    MeshBatches m_CasterBatches;  // Apart, so that the casters' joined meshes and the passes' do not take turns.
    std::vector<DrawItem> m_CasterItems;  // Casters of a shadow volume that cast with the plain material instead.
    std::vector<const DrawItem*> m_CasterOrder;
    Ref<RenderTexture> m_CameraTarget;
    Ref<RenderTexture> m_Active;
    std::vector<std::pair<PropertyId, Ref<RenderTexture>>> m_Temporaries;
};

}  // namespace noxa
