#pragma once

#include "engine/gfx/cameras/camera.h"
#include "engine/gfx/resources/render_texture.h"
#include "engine/gui/graphics/raw_image.h"

namespace noxa {

/// The camera switches that scripts set from the graphics options.
class CameraEffect final : public Component {
public:
    static void Describe(TypeBuilder<CameraEffect>& type);

    /// Dynamic resolution and occlusion culling on; high dynamic range and multisampling off.
    void InitMainCameraParam(Camera& mainCamera);
    void SetBloomState(bool state) { isOpenBloom = state; }
    /// It reaches the scene camera with `UpdateCameraMSAAState`.
    void SetMSAAState(bool state) { isOpenCameraMSAA = state; }
    void UpdateCameraMSAAState();
    /// While `_uiBlurState` is set, makes the scene camera draw nothing, to the screen.
    void DelaySetCullingMaskOfCamera();
    /// Saves how the scene camera culls and clears, unless that has been done or it draws nothing.
    void SaveOldInfo();

    bool isOpenCameraMSAA = true;
    Ref<Camera> _sceneCamera;
    bool _uiBlurState = false;
    int _sceneCameraOriginalCullingMask = kNothingSaved;
    ClearMode _sceneCamClearFlags = ClearMode::Skybox;
    Color _sceneCamBGColor = Color::clear;

    // These are only kept, for scripts and content.
    bool isOpenBloom = false;
    Ref<Camera> _effectCamera;
    Ref<RawImage> _rawImg;
    Ref<SceneObject> goCamera;
    float _specIntensity = 3;
    bool _isUseScreenFx = false;
    bool _isUseExtraBloom = false;
    Ref<RenderTexture> _rt;
    bool isInitialized = false;
    float _delaySetCameraTime = 2;
    float _delaySetTime = 0.1f;
    std::string _shaderTexName = "_GrabTextureMobile";
    bool isUsingEffect = false;
    float _oldFarClipPlane = 0;
    float _oldNearClipPlane = 0;

private:
    static constexpr int kNothingSaved = -1;

    void OnCreate() override { _sceneCameraOriginalCullingMask = kNothingSaved; }
};

/// Holds a depth-texture mode for the camera of its object. Content knows it as "CameraSettings".
class CameraDepthSettings final : public Component {
public:
    static void Describe(TypeBuilder<CameraDepthSettings>& type);

    void UpdateSettings();

    DepthTextureMode depthMode = DepthTextureMode::None;
};

}  // namespace noxa
