/*
 * Rebinds a body part's mesh to another skeleton by bone name, and keeps a part's shadow component
 * in step with the settings stored on the part. The binding is a single static call that keeps no
 * state. For the shadow, the settings are written first and `UpdateShadowPartner` then reads them
 * back from the fields.
 */
#include "world/actors/actor_parts.h"

#include <algorithm>

#include "engine/anim/skinned_mesh_renderer.h"
#include "rendering/shadows/dynamic_shadow_partner.h"

namespace noxa {

void CombineSkinnedManager::Describe(TypeBuilder<CombineSkinnedManager>& type) {
    type.Constructor<>().Static("CombineObject", &CombineObject, Scripted);
}

void CombineSkinnedManager::CombineObject(Ref<SceneObject> skeleton, Ref<SceneObject> newPart) {
    // With either object missing, the search is skipped and the call changes nothing.
    auto* skin = skeleton && newPart ? newPart->GetComponentInChildren<SkinnedMeshRenderer>() : nullptr;
    if (!skin) return;
    const std::vector<Transform*> candidates = skeleton->GetComponentsInChildren<Transform>();
    for (Ref<Transform>& bone : skin->bones) {
        // An empty bone counts as not found and stays empty. With bones "hip" and "tail" and a
        // skeleton that has only "hip", the list ends as that hip and null, at the same length and
        // in the same order.
        const auto match = bone ? std::ranges::find(candidates, bone->Name(), &Transform::Name) : candidates.end();
        bone = match != candidates.end() ? *match : nullptr;
    }
}

void ActorPartType::Describe(TypeBuilder<ActorPartType>& type) {
    // Writing the property refreshes the shadow, while writing the `_showUIShadow` field only
    // stores the value and needs a call to `UpdateShadowPartner` afterwards.
    const auto show = [](ActorPartType& part, bool shown) {
        part._showUIShadow = shown;
        part.UpdateShadowPartner();
    };
    type.Field("_partType", &ActorPartType::_partType, Stored | Scripted)
        .Field("_showUIShadow", &ActorPartType::_showUIShadow, Scripted)
        .Field("_baseTrans", &ActorPartType::_baseTrans, Scripted)
        .Field("_lightDir", &ActorPartType::_lightDir, Scripted)
        .Field("_shadowColor", &ActorPartType::_shadowColor, Scripted)
        .Property("showUIShadow", [](ActorPartType& part) { return part._showUIShadow; }, show, Scripted)
        .Method("SetShowUIShadow", &ActorPartType::SetShowUIShadow, Scripted)
        .Method("UpdateShadowPartner", &ActorPartType::UpdateShadowPartner, Scripted);
}

void ActorPartType::SetShowUIShadow(bool show, Ref<Transform> baseTrans, Vector3 lightDir, Color shadowColor) {
    // The other settings are kept even when `show` is false, so that a later write to the property
    // can show the shadow with them.
    _showUIShadow = show;
    _baseTrans = std::move(baseTrans);
    _lightDir = lightDir;
    _shadowColor = shadowColor;
    UpdateShadowPartner();
}

void ActorPartType::UpdateShadowPartner() {
    if (!_showUIShadow) {
        // At once, or showing it again in this frame would find the partner that is about to go.
        if (auto* partner = Owner().GetComponent<DynamicShadowPartner>()) partner->DestroyImmediate();
        return;
    }
    auto& partner = Owner().GetOrAddComponent<DynamicShadowPartner>();
    partner.baseTransform = _baseTrans;
    partner.lightDirection = _lightDir;
    partner.shadowColor = _shadowColor;
}

void ActorObjectList::Describe(TypeBuilder<ActorObjectList>& type) {
    type.Field("weaponTrail1", &ActorObjectList::weaponTrail1, Stored | Scripted);
}

}  // namespace noxa
