/*
 * Shows or hides the optional parts of effects according to one global level. An `EffectLodAgent`
 * hands its objects to the current manager when it is enabled, and the manager sets their active
 * state. Nothing is pushed when the level changes, so an effect that is already enabled keeps its
 * old state until it is enabled again.
 */
#include "rendering/quality/effect_lod.h"

namespace noxa {

void EffectLodManager::Describe(TypeBuilder<EffectLodManager>& type) {
    type.StaticProperty("Instance", &Instance, Scripted)
        .Field("_lodLevel", &EffectLodManager::_lodLevel, Stored | Scripted)
        .Field("_isUseDistort", &EffectLodManager::_isUseDistort, Stored | Scripted)
        .Method("SetLoadEnableByLevel", &EffectLodManager::SetLoadEnableByLevel, Scripted);
}

void EffectLodManager::OnCreate() {
    if (s_Instance) Log::Error("_instance is not null");
    s_Instance = this;
}

void EffectLodManager::SetLoadEnableByLevel(Ref<SceneObject> lod1, Ref<SceneObject> lod2,
                                            Ref<SceneObject> niuQu) const {
    if (_lodLevel < 1 || _lodLevel > 3) return;
    // At level 2 with distortion on, `lod1` shows while `lod2` and `niuQu` are hidden; level 3
    // shows all three.
    if (lod1) lod1->SetActive(_lodLevel >= 2);
    if (lod2) lod2->SetActive(_lodLevel == 3);
    if (niuQu) niuQu->SetActive(_lodLevel == 3 && _isUseDistort);
}

void EffectLodAgent::Describe(TypeBuilder<EffectLodAgent>& type) {
    type.Field("_lod1", &EffectLodAgent::_lod1, Stored)
        .Field("_lod2", &EffectLodAgent::_lod2, Stored)
        .Field("_niuQu", &EffectLodAgent::_niuQu, Stored);
}

void EffectLodAgent::OnEnable() {
    // Without a manager the objects stay as they were.
    if (const auto* manager = EffectLodManager::Instance()) manager->SetLoadEnableByLevel(_lod1, _lod2, _niuQu);
}

void EffectEnvSetting::Describe(TypeBuilder<EffectEnvSetting>& type) {
    type.Field("_isOpenBloom", &EffectEnvSetting::_isOpenBloom, Stored)
        .Field("_isLiangChangJing", &EffectEnvSetting::_isLiangChangJing, Stored)
        .Field("_darkSceneParam", &EffectEnvSetting::_darkSceneParam, Stored)
        .Field("_brightSceneParam", &EffectEnvSetting::_brightSceneParam, Stored)
        .Field("_normalSceneParam", &EffectEnvSetting::_normalSceneParam, Stored);
}

}  // namespace noxa
