/*
 * Holds what one drawn copy of a mesh is made of and derives two cached values from it, a matrix
 * and a batch key. A setter that sees a real change notifies the batch and raises the flag of the
 * value concerned, and `Matrix` or `BatchKey` recomputes on its next read. Objects are pooled, so
 * `Release` detaches and empties one before handing it back.
 */
#include "rendering/instancing/gpu_instance_entity.h"

#include "engine/core/format.h"
#include "engine/core/pool.h"
#include "engine/core/service.h"
#include "rendering/instancing/gpu_instance_batch.h"

namespace noxa {

std::shared_ptr<GPUInstanceEntity> GPUInstanceEntity::Create() {
    std::shared_ptr<GPUInstanceEntity> entity = Service<Pool<GPUInstanceEntity>>().Get();
    entity->m_Enabled = entity->m_MatrixDirty = entity->m_BatchKeyDirty = true;
    return entity;
}

void GPUInstanceEntity::Release() {
    std::shared_ptr<GPUInstanceEntity> self = shared_from_this();
    if (m_Batch) m_Batch->Detach(*this);
    // Drops the mesh and material references, so that an entity waiting in the pool holds on to
    // neither.
    UpdateData(nullptr, 0, nullptr, 0, ShadowCastingMode::Off, false, -1, {});
    Service<Pool<GPUInstanceEntity>>().Release(std::move(self));
}

void GPUInstanceEntity::UpdateData(Ref<Mesh> mesh, int meshIndex, Ref<Material> material, int layer,
                                   ShadowCastingMode shadowCasting, bool receiveShadows, int lightmapIndex,
                                   Vector4 lightmapScaleOffset) {
    SetMesh(std::move(mesh));
    SetMeshIndex(meshIndex);
    SetMaterial(std::move(material));
    SetLayer(layer);
    SetShadowCastingMode(shadowCasting);
    SetReceiveShadows(receiveShadows);
    SetLightmapIndex(lightmapIndex);
    SetLightmapScaleOffset(lightmapScaleOffset);
}

const Matrix4& GPUInstanceEntity::Matrix() {
    if (std::exchange(m_MatrixDirty, false)) m_Matrix = Trs(m_Position, m_Rotation, m_Scale) * m_Offset;
    return m_Matrix;
}

const GPUInstanceEntity::Key& GPUInstanceEntity::BatchKey() {
    if (std::exchange(m_BatchKeyDirty, false)) {
        // The separators keep neighbouring numbers apart: mesh 1 with index 12 and mesh 11 with
        // index 2 would both read 112 without them.
        m_BatchKey = Md5::Of(AsBytes(Format("{0}|{1}|{2}|{3}|{4}|{5}|{6}", m_Mesh.Id(), m_MeshIndex, m_Material.Id(),
                                            m_Layer, m_ShadowCasting, m_ReceiveShadows, m_LightmapIndex)));
    }
    return m_BatchKey;
}

void GPUInstanceEntity::MarkBatch() {
    // Runs inside `Change`, before the setter raises its own flag, so `BatchKeyDirty` can still
    // read false during this call.
    if (m_Batch) m_Batch->SetDirty();
}

}  // namespace noxa
