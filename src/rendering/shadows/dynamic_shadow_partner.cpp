/*
 * Adds a shadow material of its own to a renderer's list, keeps the height of the shadow plane up
 * to date in each frame, and removes the material at the end. Colour and light direction are
 * written once, in `Start`, so later changes to those fields do not reach the material.
 */
#include "rendering/shadows/dynamic_shadow_partner.h"

namespace noxa {
namespace {

const PropertyId kShadowColor("_ShadowColor"), kLightDir("_LightDir"), kBaseY("_BaseY");

}  // namespace

void DynamicShadowPartner::Describe(TypeBuilder<DynamicShadowPartner>& type) {
    type.Field("baseTransform", &DynamicShadowPartner::baseTransform, Stored)
        .Field("lightDirection", &DynamicShadowPartner::lightDirection, Stored)
        .Field("shadowColor", &DynamicShadowPartner::shadowColor, Stored);
}

void DynamicShadowPartner::Start() {
    m_Renderer = Owner().GetComponent<Renderer>();
    // Without a renderer no material is made, and `Update` and `OnDestroy` then do nothing.
    if (!m_Renderer) return;
    m_ShadowMat = Create<Material>(Shader::Find("NoxaShader/Actor/ActorDynamicShadow"));
    m_ShadowMat->SetColor(kShadowColor, shadowColor);
    m_ShadowMat->SetVector(kLightDir, {lightDirection, 0});

    std::vector<Ref<Material>> materials = m_Renderer->SharedMaterials();
    materials.push_back(m_ShadowMat);
    m_Renderer->SetSharedMaterials(std::move(materials));
}

void DynamicShadowPartner::Update() {
    if (m_Renderer && baseTransform && m_ShadowMat) m_ShadowMat->SetFloat(kBaseY, baseTransform->Position().y);
}

void DynamicShadowPartner::OnDestroy() {
    if (!m_ShadowMat) return;
    if (m_Renderer) {
        std::vector<Ref<Material>> materials = m_Renderer->SharedMaterials();
        // Takes out just this material, so others that joined the list meanwhile stay.
        std::erase(materials, m_ShadowMat);
        m_Renderer->SetSharedMaterials(std::move(materials));
    }
    m_ShadowMat->Destroy();
}

}  // namespace noxa
