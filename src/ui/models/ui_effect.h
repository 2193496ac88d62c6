#pragma once

#include "ui/models/shown_models.h"

namespace noxa {

class Camera;
class RenderTexture;

/// Shows an effect from a bundle through a camera and a texture that its content gives it.
class UIEffect final : public Component {
public:
    static void Describe(TypeBuilder<UIEffect>& type);

    /// On an inactive object it only keeps the values.
    void SetEffectByPath(std::string abName, std::string assetName, Vector3 offset, Vector3 angles, float cameraSize);
    void StopUIEffect();
    /// Destroys the effect, the camera's object and the texture.
    void DestroyParts();

    std::string _abName;
    std::string _assetName;
    Vector3 _offset;
    Vector3 _angles;
    float _cameraSize = 1;
    Ref<Camera> _renderCam;
    Ref<RenderTexture> _renderTexture;

private:
    void Show(SceneObject& effect);
    void DropEffect();

    Ref<SceneObject> m_Effect;
    InstanceRequest m_Request;
};

}  // namespace noxa
