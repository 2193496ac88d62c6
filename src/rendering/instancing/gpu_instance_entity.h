#pragma once

#include "engine/core/hash.h"
#include "engine/gfx/renderers/renderer.h"

namespace noxa {

class GPUInstanceBatch;

/// One copy of a mesh for `GPUInstance` to draw. Describe it, then `GPUInstance::Add` it; later changes are picked up.
class GPUInstanceEntity : public std::enable_shared_from_this<GPUInstanceEntity> {
public:
    using Key = Md5::Digest;

    /// Enabled, and without a mesh. A recycled one still has its last placement and offset.
    static std::shared_ptr<GPUInstanceEntity> Create();
    /// Takes it out of its batch and gives it back for reuse. Throws `Error` if it has been released already.
    void Release();

    void UpdateData(Ref<Mesh> mesh, int meshIndex, Ref<Material> material, int layer, ShadowCastingMode shadowCasting,
                    bool receiveShadows, int lightmapIndex, Vector4 lightmapScaleOffset);

    // Two entities share a batch exactly when these seven are equal.
    Mesh* GetMesh() const { return m_Mesh.Get(); }
    int MeshIndex() const { return m_MeshIndex; }
    Material* GetMaterial() const { return m_Material.Get(); }
    int Layer() const { return m_Layer; }
    ShadowCastingMode GetShadowCastingMode() const { return m_ShadowCasting; }
    bool ReceiveShadows() const { return m_ReceiveShadows; }
    /// Into `GPUInstance::Lightmaps`; -1 for none.
    int LightmapIndex() const { return m_LightmapIndex; }
    void SetMesh(Ref<Mesh> mesh) { m_BatchKeyDirty |= Change(m_Mesh, mesh); }
    void SetMeshIndex(int subMesh) { m_BatchKeyDirty |= Change(m_MeshIndex, subMesh); }
    void SetMaterial(Ref<Material> material) { m_BatchKeyDirty |= Change(m_Material, material); }
    void SetLayer(int layer) { m_BatchKeyDirty |= Change(m_Layer, layer); }
    void SetShadowCastingMode(ShadowCastingMode mode) { m_BatchKeyDirty |= Change(m_ShadowCasting, mode); }
    void SetReceiveShadows(bool receives) { m_BatchKeyDirty |= Change(m_ReceiveShadows, receives); }
    void SetLightmapIndex(int index) { m_BatchKeyDirty |= Change(m_LightmapIndex, index); }

    Vector4 LightmapScaleOffset() const { return m_LightmapScaleOffset; }
    void SetLightmapScaleOffset(Vector4 scaleOffset) { Change(m_LightmapScaleOffset, scaleOffset); }
    /// A disabled entity stays in its batch.
    bool Enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { Change(m_Enabled, enabled); }

    /// Applied before the placement. It starts as the zero matrix, so nothing shows until it is set.
    const Matrix4& Offset() const { return m_Offset; }
    Vector3 Position() const { return m_Position; }
    Quaternion Rotation() const { return m_Rotation; }
    Vector3 Scale() const { return m_Scale; }
    void SetOffset(const Matrix4& offset) { m_MatrixDirty |= Change(m_Offset, offset); }
    void SetPosition(Vector3 position) { m_MatrixDirty |= Change(m_Position, position); }
    void SetRotation(Quaternion rotation) { m_MatrixDirty |= Change(m_Rotation, rotation); }
    void SetScale(Vector3 scale) { m_MatrixDirty |= Change(m_Scale, scale); }

    bool IsValid() const { return m_Mesh && m_Material; }
    int RenderQueue() const { return m_Material->RenderQueue(); }
    const Matrix4& Matrix();
    const Key& BatchKey();
    bool BatchKeyDirty() const { return m_BatchKeyDirty; }
    /// Null while it is not filed.
    GPUInstanceBatch* Batch() const { return m_Batch; }

private:
    friend class GPUInstanceBatch;

    /// Answers whether the value is a new one.
    template <class T>
    bool Change(T& field, const T& value) {
        if (field == value) return false;
        field = value;
        MarkBatch();
        return true;
    }
    void MarkBatch();

    Ref<Mesh> m_Mesh;
    int m_MeshIndex = 0;
    Ref<Material> m_Material;
    int m_Layer = 0;
    ShadowCastingMode m_ShadowCasting = ShadowCastingMode::Off;
    bool m_ReceiveShadows = false;
    int m_LightmapIndex = -1;
    Key m_BatchKey{};
    bool m_BatchKeyDirty = true;

    Vector4 m_LightmapScaleOffset;
    bool m_Enabled = true;

    Matrix4 m_Offset{0};
    Vector3 m_Position;
    Quaternion m_Rotation;
    Vector3 m_Scale{1};
    Matrix4 m_Matrix;
    bool m_MatrixDirty = true;

    GPUInstanceBatch* m_Batch = nullptr;  // It holds this entity, and clears this when it lets go.
};

}  // namespace noxa
