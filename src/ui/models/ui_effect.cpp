/*
 * Loads an effect and places it in front of a camera. SetEffectByPath stores the values, drops the
 * former effect and sends a request; when the instance arrives, Show places it by the stored
 * values and switches the camera on. StopUIEffect keeps the camera and texture objects for another
 * call, while DestroyParts destroys them too.
 */
#include "ui/models/ui_effect.h"

#include "engine/gfx/cameras/camera.h"

namespace noxa {

void UIEffect::Describe(TypeBuilder<UIEffect>& type) {
    type.Field("_abName", &UIEffect::_abName, Stored)
        .Field("_assetName", &UIEffect::_assetName, Stored)
        .Field("_offset", &UIEffect::_offset, Stored)
        .Field("_angles", &UIEffect::_angles, Stored)
        .Field("_cameraSize", &UIEffect::_cameraSize, Stored)
        .Field("_renderCam", &UIEffect::_renderCam, Stored)
        .Field("_renderTexture", &UIEffect::_renderTexture, Stored)
        .Method("SetEffectByPath", &UIEffect::SetEffectByPath, ByName)
        .Method("StopUIEffect", &UIEffect::StopUIEffect, ByName)
        .Method("Destroy", &UIEffect::DestroyParts, ByName);
}

void UIEffect::SetEffectByPath(std::string abName, std::string assetName, Vector3 offset, Vector3 angles,
                               float cameraSize) {
    _abName = std::move(abName);
    _assetName = std::move(assetName);
    _offset = offset;
    _angles = angles;
    _cameraSize = cameraSize;
    if (!Owner().ActiveInHierarchy()) return;
    // Comes before the check for empty names, so that a call with empty names still removes the
    // effect and cancels a load under way.
    DropEffect();
    if (_abName.empty() || _assetName.empty()) return;
    m_Request.Send(*this, _abName, _assetName, {[this](SceneObject& effect) { Show(effect); }});
}

void UIEffect::Show(SceneObject& effect) {
    m_Effect = effect;
    effect.GetTransform().SetParent(&_renderCam->GetTransform());
    effect.GetTransform().SetLocalPosition(_offset);
    // The offset is relative to the camera, but these are world angles, to which the camera's
    // rotation does not add.
    effect.GetTransform().SetEulerAngles(_angles);
    _renderCam->orthographicSize = _cameraSize;
    _renderCam->Owner().SetActive(true);
    PrepareForInterface(effect, "UIEffect");
}

void UIEffect::StopUIEffect() {
    if (_renderCam) _renderCam->Owner().SetActive(false);
    if (_renderTexture) _renderTexture->Release();
    DropEffect();
}

void UIEffect::DestroyParts() {
    StopUIEffect();
    if (_renderTexture) _renderTexture->Destroy();
    if (_renderCam) _renderCam->Owner().Destroy();
}

void UIEffect::DropEffect() {
    // An effect that is still loading is then destroyed on arrival instead of shown.
    m_Request.Cancel();
    if (m_Effect) m_Effect->Destroy();
}

}  // namespace noxa
