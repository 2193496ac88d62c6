#include "rendering/cameras/camera_effect.h"

#include "engine/scene/scene_object.h"

namespace noxa {

void CameraEffect::Describe(TypeBuilder<CameraEffect>& type) {
    using Self = CameraEffect;
    constexpr MemberFlags kOpen = Stored | Scripted;
    type.Field("isOpenBloom", &Self::isOpenBloom, kOpen)
        .Field("isOpenCameraMSAA", &Self::isOpenCameraMSAA, kOpen)
        .Field("_sceneCamera", &Self::_sceneCamera, kOpen)
        .Field("_effectCamera", &Self::_effectCamera, kOpen)
        .Field("_rawImg", &Self::_rawImg, kOpen)
        .Field("goCamera", &Self::goCamera, kOpen)
        .Field("_specIntensity", &Self::_specIntensity, kOpen)
        .Field("_isUseScreenFx", &Self::_isUseScreenFx, kOpen)
        .Field("_isUseExtraBloom", &Self::_isUseExtraBloom, kOpen)
        .Field("_sceneCameraOriginalCullingMask", &Self::_sceneCameraOriginalCullingMask, kOpen)
        .Field("_sceneCamClearFlags", &Self::_sceneCamClearFlags, kOpen)
        .Field("_sceneCamBGColor", &Self::_sceneCamBGColor, kOpen)
        .Field("_rt", &Self::_rt, Stored)
        .Field("isInitialized", &Self::isInitialized, Stored)
        .Field("_delaySetCameraTime", &Self::_delaySetCameraTime, kOpen)
        .Field("_uiBlurState", &Self::_uiBlurState, kOpen)
        .Field("_delaySetTime", &Self::_delaySetTime, kOpen)
        .Field("_shaderTexName", &Self::_shaderTexName, kOpen)
        .Field("isUsingEffect", &Self::isUsingEffect, kOpen)
        .Field("_oldFarClipPlane", &Self::_oldFarClipPlane, Stored)
        .Field("_oldNearClipPlane", &Self::_oldNearClipPlane, Stored)
        .Method("InitMainCameraParam", &Self::InitMainCameraParam, Scripted)
        .Method("SetBloomState", &Self::SetBloomState, Scripted)
        .Method("SetMSAAState", &Self::SetMSAAState, Scripted)
        .Method("UpdateCameraMSAAState", &Self::UpdateCameraMSAAState, Scripted)
        .Method("DelaySetCullingMaskOfCamera", &Self::DelaySetCullingMaskOfCamera, Scripted);

    // Scripts still call these, though the renderer features have taken over their work.
    constexpr auto ignore = [](Self&) {};
    constexpr auto ignoreSwitch = [](Self&, bool) {};
    for (const char* name : {"InitExtraBloom", "InitSMAA", "InitScreenFx", "InitEffectCamera", "SetCameraTarget"}) {
        type.Method(name, ignore, Scripted);
    }
    for (const char* name : {"SetSMAAEnable", "SetSMAAUseState", "SetBloomEnable", "SetUIBlurEnable"}) {
        type.Method(name, ignoreSwitch, Scripted);
    }
}

void CameraEffect::InitMainCameraParam(Camera& mainCamera) {
    mainCamera.allowDynamicResolution = true;
    mainCamera.allowHdr = false;
    mainCamera.allowMsaa = false;
    mainCamera.useOcclusionCulling = true;
}

void CameraEffect::UpdateCameraMSAAState() {
    if (_sceneCamera) _sceneCamera->allowMsaa = isOpenCameraMSAA;
}

void CameraEffect::DelaySetCullingMaskOfCamera() {
    if (!_uiBlurState || !_sceneCamera) return;
    _sceneCamera->targetTexture = nullptr;
    _sceneCamera->cullingMask = 0;
}

void CameraEffect::SaveOldInfo() {
    if (_sceneCameraOriginalCullingMask != kNothingSaved || !_sceneCamera || _sceneCamera->cullingMask == 0) return;
    _sceneCameraOriginalCullingMask = _sceneCamera->cullingMask;
    _sceneCamClearFlags = _sceneCamera->clearMode;
    _sceneCamBGColor = _sceneCamera->backgroundColor;
}

void CameraDepthSettings::Describe(TypeBuilder<CameraDepthSettings>& type) {
    type.Name("CameraSettings")
        .Field("depthMode", &CameraDepthSettings::depthMode, Stored)
        .Method("UpdateSettings", &CameraDepthSettings::UpdateSettings, ByName);
}

void CameraDepthSettings::UpdateSettings() {
    if (Camera* camera = Owner().GetComponent<Camera>()) camera->depthTextureMode = depthMode;
}

}  // namespace noxa
