#pragma once

#include "engine/gfx/renderers/renderer.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"

namespace noxa {

/// A set of flags.
enum class MaskState {
    Done = 1,      ///< The fade has reached its end.
    TransOut = 2,  ///< Back to opaque.
    TransIn = 4,   ///< Towards transparent.
};

/// The fade of one object that is, or was, in the way. The value, "_CameraCrossFade", goes from 1 (opaque) to 0 and
/// lives in a property block for each material that has it, so shared materials never change.
class MaskInfo {
public:
    /// Answers whether the object has anything to fade.
    bool Init(const SceneObject& object);
    void Clear();

    void PutInTransparent() { HeadFor(MaskState::TransIn); }
    void PutOutTransparent() { HeadFor(MaskState::TransOut); }
    /// Answers whether the record is still needed.
    bool UpdateAlpha(float delta);

    int InstanceId() const { return m_InstanceId; }
    bool Is(MaskState flag) const { return (m_State & static_cast<int>(flag)) != 0; }

private:
    void HeadFor(MaskState direction);
    /// One material's step. Answers whether it has arrived.
    bool UpdateAlphaValue(int materialIndex, float delta);

    int m_State = static_cast<int>(MaskState::Done);
    Ref<Renderer> m_Renderer;
    int m_InstanceId = 0;
    std::vector<int> m_MaterialIndexes;
    PropertyBlock m_Scratch;
};

/// On a camera: fades out the objects with a box collider that stand between it and the player.
class CameraOcclusionTrans final : public Component {
public:
    static void Describe(TypeBuilder<CameraOcclusionTrans>& type);

    /// Switched off, everything fades back.
    void SetMaskEnable(bool mask) { canMask = mask; }
    /// Forgets the objects, and leaves each as faded as it is.
    void ClearMask() { maskList.clear(); }
    /// Takes a set of layers, one bit each.
    void SetTransParentLayer(int layerIndex) { transparentLayer = layerIndex; }
    void SetPlayerTrans(Ref<Transform> player) { Player = std::move(player); }

    static inline Ref<CameraOcclusionTrans> instance;  ///< The one that started last.

    Ref<Transform> Player;
    float maxDistance = 20;
    int frameCount = 0;
    int updateFrameInterval = 3;  ///< The frames without a ray between two with one.
    Vector3 offsetPos;            ///< From the player to where the ray starts.
    LayerMask transparentLayer;
    bool canMask = true;
    std::vector<std::shared_ptr<MaskInfo>> maskList;

private:
    void Start() override { instance = this; }
    void Update() override;

    void FindBlockers(std::vector<SceneObject*>& blockers) const;
    void TestRay();
    void Fade();
};

}  // namespace noxa
