/*
 * Files entities into batches by key and draws the batches in each update. The list gives the
 * drawing order and the map finds the batch for a key, so both must change together.
 */
#include "rendering/instancing/gpu_instance.h"

#include <map>

#include "engine/gfx/device/graphics_info.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "resources/base/list_extensions.h"

namespace noxa {
namespace {

struct Batches {
    GPUInstance::BatchList list;
    std::map<GPUInstanceEntity::Key, GPUInstanceBatch*> byKey;
    std::vector<Lightmap> lightmaps;
};

}  // namespace

GPUInstance& GPUInstance::Instance() {
    if (!s_Instance) {
        SceneObject& object = SceneObject::Create("[GPUInstance]");
        object.KeepAcrossScenes();
        s_Instance = object.AddComponent<GPUInstance>();
    }
    return *s_Instance;
}

const GPUInstance::BatchList& GPUInstance::RenderingList() {
    return Service<Batches>().list;
}

const std::vector<Lightmap>& GPUInstance::Lightmaps() {
    return Service<Batches>().lightmaps;
}

void GPUInstance::OnCreate() {
    SupportsInstancing = GraphicsInfo::SupportsInstancing();
    Scenes::ActiveSceneChanged().Connect(
        this, [](Scene&, Scene&) { Service<Batches>().lightmaps = SceneLighting::Current().lightmaps; });
}

void GPUInstance::Add(std::shared_ptr<GPUInstanceEntity> entity) {
    // Detaching comes before the validity check, so an entity that has lost its mesh or material
    // also leaves its old batch. The `entity` parameter keeps it alive meanwhile.
    if (entity->Batch()) entity->Batch()->Detach(*entity);
    if (!entity->IsValid()) return;
    // Called for its effect: a component must exist, or nothing would draw the batch.
    Instance();

    Batches& batches = Service<Batches>();
    GPUInstanceBatch*& batch = batches.byKey[entity->BatchKey()];
    if (!batch) batch = &batches.list.emplace_back(GPUInstanceBatch::Get())->SetBatchKey(entity->BatchKey());
    batch->Add(std::move(entity));
}

void GPUInstance::Del(GPUInstanceEntity& entity) {
    if (entity.Batch()) entity.Release();
}

void GPUInstance::Update() {
    Batches& batches = Service<Batches>();
    // By index, since drawing a batch may file its entities into new ones.
    for (size_t index = batches.list.size(); index-- > 0;) {
        // This refers to the batch and not to its place in the list, so it stays valid if `Render`
        // makes the list grow.
        GPUInstanceBatch& batch = *batches.list[index];
        if (batch.EntityCount() > 0) {
            batch.Render();
            continue;
        }
        // The key goes first, so that `Add` can't find a batch that is back in the pool.
        batches.byKey.erase(batch.BatchKey());
        batch.Release();
        ListExtensions::RemoveAtSwapBack(batches.list, index);
    }
}

}  // namespace noxa
