/*
 * Loads one effect asset when it is first needed, hangs a copy of it under this node and from then
 * on only switches that copy. `Update` chooses between showing and hiding in each frame; the first
 * showing starts a load, whose callback builds the copy. One flag keeps a second load from
 * starting beside the first, and another remembers that an asset has still to be given back.
 */
#include "rendering/effects/model_effect_node.h"

#include "engine/core/text.h"
#include "engine/reflect/registry.h"
#include "engine/scene/template.h"
#include "framework/assets/resource_manager.h"
#include "framework/lua/lua_helper.h"
#include "rendering/quality/effect_lod.h"

namespace noxa {

void NoxaModelEffectNode::Describe(TypeBuilder<NoxaModelEffectNode>& type) {
    type.Field("m_ABPath", &NoxaModelEffectNode::m_ABPath, Stored)
.Field("m_ABName", &NoxaModelEffectNode::m_ABName, Stored)
.Field("m_LocalScale", &NoxaModelEffectNode::m_LocalScale, Stored)
.Field("m_ignoredLodLevel", &NoxaModelEffectNode::m_ignoredLodLevel, Stored);
}

SceneObject* NoxaModelEffectNode::EffectInstance() const {
    return m_EffectInstance.Get();
}

void NoxaModelEffectNode::Update() {
    const EffectLodManager* manager = EffectLodManager::Instance();
    if (!manager) return;
    m_ignoredLodLevel || manager->_lodLevel > 1 ? OnEffectNodeShow() : OnEffectNodeHide();
}

void NoxaModelEffectNode::OnEffectNodeShow() {
    if (m_EffectInstance) {
        m_EffectInstance->SetActive(true);
        // The node may have moved to the interface layer since the copy was made. Once the
        // renderer exists, this call does nothing.
        if (IsInInterface()) AddInterfaceRenderer();
        return;
    }
    ResourceManager* assets = LuaHelper::GetResManager();
    // The flag also stays set after a success, so an asset that is no `SceneObject` is not loaded
    // over and over.
    if (m_IsLoadEffect || !assets) return;
    ReleaseAsset();  // That of a load that failed.
    // Set before the call, because a callback that ran inside it would clear `m_IsLoadEffect` on
    // failure, and setting it afterwards would undo that.
    m_IsLoadEffect = m_HoldsAsset = true;
    assets->DoloadAsset<Object>(text::ToLower(m_ABPath), text::ToLower(m_ABName), [node = Ref<NoxaModelEffectNode>(this)](Object* asset, const Value&) {
        if (node) node->OnAssetDoload(asset);
    });
}

void NoxaModelEffectNode::OnEffectNodeHide() {
    if (m_EffectInstance) m_EffectInstance->SetActive(false);
}

void NoxaModelEffectNode::OnAssetDoload(Object* asset) {
    m_IsLoadEffect = asset != nullptr;
    const auto* original = dynamic_cast<SceneObject*>(asset);
    if (!original || IsBeingDestroyed()) return;

    // The copy stays inactive until its place, scale and layer are set.
    SceneObject& copy = InstantiateInactive(*original, &GetTransform());
    m_EffectInstance = copy;
    copy.GetTransform().SetLocalPosition({});
    copy.GetTransform().SetLocalRotation({});
    copy.GetTransform().SetLocalScale(Vector3(m_LocalScale));
    if (!IsInInterface()) {
        Owner().SetLayerRecursively(Layers::NameToLayer("Player"));
    } else {
        AddInterfaceRenderer();
        if (const Transform* parent = GetTransform().Parent()) Owner().SetLayerRecursively(parent->Owner().Layer());
    }
    copy.SetActive(true);
}

bool NoxaModelEffectNode::IsInInterface() const {
    return Owner().Layer() == Layers::NameToLayer(ModelLayer);
}

void NoxaModelEffectNode::AddInterfaceRenderer() {
    const Type* type = m_InterfaceRenderer ? nullptr : TypeRegistry::Get().Find("UIParticleRenderer");
    if (type && m_EffectInstance) m_InterfaceRenderer = m_EffectInstance->AddComponent(*type);
}

void NoxaModelEffectNode::OnDestroy() {
    if (m_EffectInstance) m_EffectInstance->DestroyImmediate();
    ReleaseAsset();
}

void NoxaModelEffectNode::ReleaseAsset() {
    // Clearing the flag while reading it makes a second call harmless, so each load is matched by
    // at most one unload.
    ResourceManager* assets = std::exchange(m_HoldsAsset, false) ? LuaHelper::GetResManager() : nullptr;
    if (assets) assets->UnloadAsset(text::ToLower(m_ABPath), text::ToLower(m_ABName));
}

}  // namespace noxa
