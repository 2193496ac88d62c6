#pragma once

#include "ui/models/shown_models.h"

namespace noxa {

class Camera;
class ReflectionProbe;
class RenderTexture;

/// Shows a model in its object's raw image, through an orthographic camera of its own that stands far from the panels.
class UIModelScript final : public Component {
public:
    static void Describe(TypeBuilder<UIModelScript>& type);

    /// The model that was shown is destroyed, unless it was borrowed or is this one. With `ifFromActor` this one is
    /// only borrowed.
    void SetRenderModel(Ref<Transform> model, Vector3 offset, Vector3 angles, float cameraSize, float modelScale,
                        bool ifFromActor);
    /// Loads one. The callback gets its transform, or nil if it is missing or a later request came first.
    void LoadRenderModel(const std::string& ab, const std::string& asset, Vector3 offset, Vector3 angles,
                         float cameraSize, float modelScale, Function callback);
    /// The same, but on an inactive object it does nothing.
    void SetRenderModelByPath(const std::string& ab, const std::string& asset, Vector3 offset, Vector3 angles,
                              float cameraSize, Function callback, float modelScale);
    /// Turns the scene's light to `_toSetRotatoin` for as long as this is enabled.
    void SetDirLight();
    void SetNoShadowShader(Transform& model);
    void RotateModel(float x, float y, float z);
    void Clear();

    static inline int UIModelScriptCount = 0;

    Ref<Transform> _renderModel;
    Ref<Camera> _renderCam;
    int _uiModelIndex = 0;
    bool _ifFromActor = false;
    bool _isSetRotation = false;
    Quaternion _originalRotation;
    Quaternion _toSetRotatoin{0.278f, 0.186f, 0.928f, -0.161f};
    bool _isNeedResetLightDir = false;
    Value coroutine;  ///< Free for scripts.

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void CreateRenderTexture();
    void AimCamera(float cameraSize);
    void DropModel();
    /// Also records the rotation that it had before anybody turned it.
    Transform* FindLight();
    void TurnLight();

    Ref<Transform> m_Light;
    Ref<RenderTexture> m_RenderTex;
    InstanceRequest m_Request;
};

}  // namespace noxa
