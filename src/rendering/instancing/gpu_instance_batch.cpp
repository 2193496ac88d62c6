/*
 * Keeps the entities of one key and packs their matrices and lightmap offsets into cells, each
 * small enough for one instanced draw. Changes to the membership only set a dirty flag; the next
 * `Render` rebuilds the cells, moves entities whose key has changed to other batches, and then
 * queues the draws. Cells are reused between rebuilds and spare ones go back to their pool.
 */
#include "rendering/instancing/gpu_instance_batch.h"

#include "rendering/instancing/gpu_instance.h"

namespace noxa {

void GPUInstanceBatchItem::Add(const Matrix4& matrix, Vector4 lightmapScaleOffset) {
    // The two arrays run in parallel: the same index in both means the same instance, so they grow
    // and empty together.
    m_Matrices.push_back(matrix);
    m_ScaleOffsets.push_back(lightmapScaleOffset);
}

void GPUInstanceBatchItem::Clear() {
    m_Matrices.clear();
    m_ScaleOffsets.clear();
}

GPUInstanceBatch::~GPUInstanceBatch() {
    // Entities may be held elsewhere and outlive the batch, and their plain pointer to it would
    // dangle.
    for (const auto& entity : m_Entities) entity->m_Batch = nullptr;
}

GPUInstanceBatch& GPUInstanceBatch::SetBatchKey(const GPUInstanceEntity::Key& key) {
    m_Key = key;
    return *this;
}

void GPUInstanceBatch::Clear() {
    if (m_Material) m_Material->DestroyImmediate();
    KeepCells(0);
    while (!m_Entities.empty()) m_Entities.back()->Release();
    m_Properties.Clear();
}

void GPUInstanceBatch::Add(std::shared_ptr<GPUInstanceEntity> entity) {
    // Only the first entity of an empty batch decides the material and lightmap; later ones share
    // its key.
    if (m_Entities.empty()) MakeMaterial(*entity);
    entity->m_Batch = this;
    m_Entities.push_back(std::move(entity));
    SetDirty();
}

void GPUInstanceBatch::Detach(GPUInstanceEntity& entity) {
    // The pointer is cleared first, because erasing may drop the last reference to the entity.
    entity.m_Batch = nullptr;
    std::erase_if(m_Entities, [&](const auto& member) { return member.get() == &entity; });
    SetDirty();
}

void GPUInstanceBatch::MakeMaterial(const GPUInstanceEntity& first) {
    // It may have been emptied and filled again within a frame, after its draws were queued.
    if (m_Material) m_Material->Destroy();
    // A copy is needed because the instancing flag and the keyword set below would otherwise
    // change the entity's own material.
    m_Material = first.GetMaterial()->Copy();
    m_Material->enableInstancing = GPUInstance::SupportsInstancing;

    const int index = first.LightmapIndex();
    const std::vector<Lightmap>& lightmaps = GPUInstance::Lightmaps();
    m_Material->SetKeyword(shader_ids::kLightmapKeyword, index >= 0);
    if (index >= 0 && index < std::ssize(lightmaps) && lightmaps[index].color) {
        m_Properties.SetTexture(shader_ids::kLightmap, lightmaps[index].color);
    }
}

void GPUInstanceBatch::UpdateBeforeRender() {
    // Cleared before the walk, because `Detach` sets it again for each entity that leaves, and the
    // cells are then rebuilt in the next frame too.
    m_IsDirty = false;
    size_t cells = 0;
    GPUInstanceBatchItem* cell = nullptr;
    for (size_t index = 0; index < m_Entities.size();) {
        GPUInstanceEntity& entity = *m_Entities[index];
        if (entity.BatchKey() != m_Key) {
            // It leaves this batch, so the same index then holds the next one.
            GPUInstance::Add(m_Entities[index]);
            continue;
        }
        ++index;
        if (!entity.Enabled()) continue;
        // If the limit were 4, ten enabled entities would fill cells of 4, 4 and 2. Disabled ones
        // stay in the batch but take no place.
        if (!cell || cell->Count() == GPUInstance::MaxCountInOneCell) cell = &EmptyCell(cells++);
        cell->Add(entity.Matrix(), entity.LightmapScaleOffset());
    }
    KeepCells(cells);
}

GPUInstanceBatchItem& GPUInstanceBatch::EmptyCell(size_t index) {
    // Cells are asked for in rising order, so the index is at most one past the last cell.
    if (index == m_Items.size()) m_Items.push_back(GPUInstanceBatchItem::Get());
    m_Items[index]->Clear();
    return *m_Items[index];
}

void GPUInstanceBatch::KeepCells(size_t count) {
    for (; m_Items.size() > count; m_Items.pop_back()) m_Items.back()->Release();
}

void GPUInstanceBatch::Render() {
    if (m_IsDirty) UpdateBeforeRender();
    // Checked after the rebuild, which may have moved out every entity.
    if (m_Entities.empty() || !m_Entities[0]->GetMesh() || !m_Material) return;

    const GPUInstanceEntity& first = *m_Entities[0];
    Mesh& mesh = *first.GetMesh();
    const MeshDrawOptions options{.subMesh = first.MeshIndex(),
                                  .layer = first.Layer(),
                                  .properties = &m_Properties,
                                  .shadowCastingMode = first.GetShadowCastingMode(),
                                  .receiveShadows = first.ReceiveShadows()};
    for (const auto& cell : m_Items) {
        if (GPUInstance::SupportsInstancing) {
            m_Properties.SetVectorArray(shader_ids::kLightmapScaleOffset, cell->STArray());
            MeshQueue::DrawInstanced(mesh, cell->Matrices(), *m_Material, options);
            continue;
        }
        // Without instancing each matrix is queued as a draw of its own, with a single offset in
        // place of the array.
        for (size_t index = cell->Count(); index-- > 0;) {
            m_Properties.SetVector(shader_ids::kLightmapScaleOffset, cell->STArray()[index]);
            MeshQueue::Draw(mesh, cell->Matrices()[index], *m_Material, options);
        }
    }
}

}  // namespace noxa
