#pragma once

#include "engine/gfx/lighting/scene_lighting.h"
#include "rendering/instancing/gpu_instance_batch.h"

namespace noxa {

/// Draws many copies of a mesh with few draw calls: it files entities into batches, and queues each batch once a
/// frame for every camera. A steady frame allocates nothing.
class GPUInstance final : public Component {
public:
    using BatchList = std::vector<std::shared_ptr<GPUInstanceBatch>>;

    static constexpr size_t MaxCountInOneCell = MeshQueue::kMaxInstances;
    static constexpr bool SupportsComputeShaders = false;

    /// Made on first use; it survives scene loads.
    static GPUInstance& Instance();

    /// Files the entity, or moves it to the batch that now suits it. One without mesh or material is left out.
    static void Add(std::shared_ptr<GPUInstanceEntity> entity);
    /// Releases the entity, if it is filed.
    static void Del(GPUInstanceEntity& entity);

    /// A batch stays in it until the first frame that finds it empty.
    static const BatchList& RenderingList();
    /// As they were when the active scene last changed.
    static const std::vector<Lightmap>& Lightmaps();

    /// What the device says, once there is an instance. Without it each entity takes a draw call.
    static inline bool SupportsInstancing = false;

private:
    void OnCreate() override;
    void Update() override;

    static inline Ref<GPUInstance> s_Instance;
};

/// Shows the batches to a tool that inspects components.
class GPUInstanceDebug final : public Component {
public:
    const GPUInstance::BatchList* renderingList = nullptr;

private:
    void Start() override { renderingList = &GPUInstance::RenderingList(); }
};

}  // namespace noxa
