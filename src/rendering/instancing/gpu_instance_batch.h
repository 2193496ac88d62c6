#pragma once

#include "engine/core/pool.h"
#include "engine/core/service.h"
#include "engine/gfx/renderers/mesh_queue.h"
#include "rendering/instancing/gpu_instance_entity.h"

namespace noxa {

/// Gives a class `T`, which derives from it and has a `Clear()`, a pool of its own.
template <class T>
class GPUInstanceCache : public std::enable_shared_from_this<T> {
public:
    static std::shared_ptr<T> Get() { return Service<Spares>().Get(); }
    /// Clears it. Throws `Error` if it is in the pool already.
    void Release() { Service<Spares>().Release(this->shared_from_this()); }

private:
    struct Spares : Pool<T> {
        Spares() : Pool<T>(&T::Clear) {}
    };
};

/// A cell: as many instances as one draw call takes.
class GPUInstanceBatchItem : public GPUInstanceCache<GPUInstanceBatchItem> {
public:
    void Add(const Matrix4& matrix, Vector4 lightmapScaleOffset);
    void Clear();

    size_t Count() const { return m_Matrices.size(); }
    std::span<const Matrix4> Matrices() const { return m_Matrices; }
    std::span<const Vector4> STArray() const { return m_ScaleOffsets; }

private:
    std::vector<Matrix4> m_Matrices;
    std::vector<Vector4> m_ScaleOffsets;
};

/// The entities that differ only in their placement and their part of the lightmap. It draws them with a copy of the
/// material, and with the lightmap, as they were when its first entity came.
class GPUInstanceBatch : public GPUInstanceCache<GPUInstanceBatch> {
public:
    ~GPUInstanceBatch();

    const GPUInstanceEntity::Key& BatchKey() const { return m_Key; }
    GPUInstanceBatch& SetBatchKey(const GPUInstanceEntity::Key& key);
    size_t EntityCount() const { return m_Entities.size(); }
    std::span<const std::shared_ptr<GPUInstanceBatchItem>> Items() const { return m_Items; }

    /// Whether the cells will be rebuilt before the next draw.
    bool IsDirty() const { return m_IsDirty; }
    void SetDirty() { m_IsDirty = true; }

    /// Destroys its material, and releases its cells and entities.
    void Clear();

private:
    friend class GPUInstance;
    friend class GPUInstanceEntity;

    void Add(std::shared_ptr<GPUInstanceEntity> entity);
    /// The entity keeps its values.
    void Detach(GPUInstanceEntity& entity);
    void MakeMaterial(const GPUInstanceEntity& first);

    void Render();
    void UpdateBeforeRender();
    GPUInstanceBatchItem& EmptyCell(size_t index);
    void KeepCells(size_t count);

    GPUInstanceEntity::Key m_Key{};
    bool m_IsDirty = false;
    Ref<Material> m_Material;
    PropertyBlock m_Properties;
    std::vector<std::shared_ptr<GPUInstanceBatchItem>> m_Items;
    std::vector<std::shared_ptr<GPUInstanceEntity>> m_Entities;
};

}  // namespace noxa
