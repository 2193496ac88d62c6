#pragma once

#include "engine/gfx/shading/material.h"
#include "engine/scene/scene_object.h"

namespace noxa {

/// An object that blocks the view. It is made translucent through its own copies of its materials.
class CameraMaskInfo {
public:
    explicit CameraMaskInfo(SceneObject& object) : m_Object(object) {}

    SceneObject* GetObject() const { return m_Object.Get(); }
    const std::vector<Ref<Shader>>& GetPreMaterialShader() const { return m_PreMaterialShader; }

    /// Saves the materials' shaders, and gives them one that blends.
    void ReplaceShaders();
    void SetPreShader();
    /// One frame's step towards translucent, and back. Each answers whether there is further to go.
    bool SubAlpha();
    bool AddAlpha();

private:
    std::vector<Ref<Material>> Materials() const;
    /// Gives the first material's new alpha; none if there is no material.
    std::optional<float> ChangeAlpha(float change);

    Ref<SceneObject> m_Object;
    std::vector<Ref<Shader>> m_PreMaterialShader;
};

/// On a camera: like `CameraOcclusionTrans`, for scenery whose shaders cannot fade. It swaps their shaders instead.
class CameraOcclusionTranslucency final : public Component {
public:
    static void Describe(TypeBuilder<CameraOcclusionTranslucency>& type);

    /// Forgets the objects, and leaves each as it is.
    void ClearMask();
    /// Takes a set of layers, one bit each. Starting sets it to "Default".
    void SetTransParentLayer(int layerIndex) { transparentLayer = layerIndex; }
    void SetPlayerTrans(Ref<Transform> player) { Player = std::move(player); }
    /// Casts the ray by time, beside the casts that go by frames.
    Routine IEMask();

    static inline Ref<CameraOcclusionTranslucency> instance;  ///< The one that was created last.

    Ref<Transform> Player;
    float maxDistance = 20;
    int updatePerFrame = 3;
    Vector3 offsetPos;
    int transparentLayer = 0;

private:
    using Entry = std::shared_ptr<CameraMaskInfo>;

    void OnCreate() override { instance = this; }
    void Start() override { transparentLayer = LayerMask::Of({"Default"}); }
    void Update() override;

    void UpdateMask();
    Entry PutInTransparent(SceneObject& object);
    void PutOutTransparent(const Entry& entry);

    unsigned m_FrameCount = 0;
    std::vector<Entry> m_MaskList;            // In the way.
    std::vector<Entry> m_InTransparentList;   // Fading out.
    std::vector<Entry> m_OutTransparentList;  // Fading back.
};

}  // namespace noxa
