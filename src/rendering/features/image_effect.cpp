/*
 * Gives an image its own material and keeps the dissolve values in it up to date. `Start` creates
 * and assigns the material, `Update` offers it to the effect each frame, and the effect writes
 * only if it was marked dirty. `OnDestroy` undoes what `Start` did.
 */
#include "rendering/features/image_effect.h"

#include "engine/gfx/resources/texture.h"
#include "engine/scene/scene_object.h"

namespace noxa {
namespace {

const PropertyId kAmount("_DissolveAmount"), kGuideTex("_DissolveGuideTex"), kEdgeTex("_DissolveEdgeTex");
const PropertyId kEdgeColor("_DissolveEdgeColor"), kEdgeSoft("_DissolveEdgeSoft");

}  // namespace

void ImageEffectCommon::Describe(TypeBuilder<ImageEffectCommon>& type) {
    type.Field("m_Enabled", &ImageEffectCommon::m_Enabled, Stored);
}

void ImageDissolveEffect::Describe(TypeBuilder<ImageDissolveEffect>& type) {
    using Self = ImageDissolveEffect;
    type.Field("m_Amount", &Self::m_Amount, Stored)
        .Field("m_GuideTex", &Self::m_GuideTex, Stored)
        .Field("m_EdgeTex", &Self::m_EdgeTex, Stored)
        .Field("m_EdgeColor", &Self::m_EdgeColor, Stored)
        .Field("m_EdgeArea", &Self::m_EdgeArea, Stored);
}

void ImageDissolveEffect::Update(Material& material) {
    // Clears the mark while testing it, so one change, or several within a frame, costs one write.
    if (!std::exchange(m_IsDirty, false)) return;
    // Sets the keyword, so switching the effect off also reaches the material.
    ImageEffectCommon::Update(material);
    material.SetFloat(kAmount, m_Amount);
    material.SetTexture(kGuideTex, m_GuideTex);
    material.SetTexture(kEdgeTex, m_EdgeTex);
    material.SetColor(kEdgeColor, m_EdgeColor);
    material.SetFloat(kEdgeSoft, m_EdgeArea);
}

void ImageEffect::Describe(TypeBuilder<ImageEffect>& type) {
    type.Field("dissolve", &ImageEffect::dissolve, Stored);
}

void ImageEffect::Start() {
    m_Image = Owner().GetComponent<Image>();
    // Without an image `m_Material` stays empty, and `Update` then does nothing.
    if (!m_Image) return;
    m_Material = Create<Material>(Shader::Find("Noxa/UI/Effect"));
    m_Image->SetMaterial(m_Material);
}

void ImageEffect::Update() {
    if (m_Material) dissolve.Update(*m_Material);
}

void ImageEffect::OnDestroy() {
    // Detached first, so the image is not left holding a destroyed material.
    if (m_Image) m_Image->SetMaterial(nullptr);
    if (m_Material) m_Material->Destroy();
}

}  // namespace noxa
