#pragma once

#include <map>
#include <optional>
#include <vector>

#include "engine/particles/min_max.h"
#include "engine/scene/component.h"
#include "rendering/effects/color_helper.h"
#include "rendering/effects/material_arrays.h"

namespace noxa {

class NoxaLightCurves;

/// Carries the material that the effect above it lays over its model.
class NoxaMeshMaterialEffect final : public Component {
public:
    static void Describe(TypeBuilder<NoxaMeshMaterialEffect>& type);

    Ref<noxa::Material> Material;
    bool IsFirstMaterial = false;  ///< Only kept.
};

/// Makes its effect decorate a model, under which it sits: the effect's materials are laid over the model's, its
/// particles rise from the model's surface at a size to suit, and all of it fades in and out and takes a hue.
///
/// Each enabling fades in from nothing. The fade works on the renderers' own copies of the materials whose name
/// contains "MeshEffect", so other models are never touched.
class NoxaMeshRendererUpdater final : public Component {
public:
    static void Describe(TypeBuilder<NoxaMeshRendererUpdater>& type);

    /// Moves the effect to its parent's origin, and applies it to `MeshObject`.
    void UpdateMeshEffect();
    /// Restores the model that it was applied to before, then applies it to this one, if any.
    void UpdateMeshEffectOn(Ref<SceneObject> model);
    /// Gives the renderers that were changed their own materials back.
    void RevertEffectRenderer();

    /// Without `useDefaultColor`, the brightness of `DefaultColor` caps that of the renderers' colours.
    void SetEffectColor(noxa::Color color, bool useDefaultColor);
    void SetEffectColorByHUE(float hue, Noxa_ColorHelper::Brightness brightness);

    Ref<SceneObject> MeshObject;
    float StartScaleMultiplier = 1;
    noxa::Color Color;  ///< A change takes effect in the next frame.
    noxa::Color DefaultColor;
    bool autoActive = false;  ///< Applies it while it is enabled.
    Ref<Material> meshEffectMat;  ///< Only kept, for scripts.
    std::vector<Ref<Material>> meshEffectMats;
    bool IsFirstMeshMaterial = false;  ///< The effect's materials replace the model's instead of following them.
    bool IsActive = true;              ///< Whether it fades in or out.
    float FadeTime = 1.5f;

private:
    struct ParticleStartInfo {
        MinMaxCurve StartSize;
        MinMaxCurve StartSpeed;
    };
    /// What is under the effect and under the model, as of the last application.
    struct Parts {
        std::vector<Ref<Renderer>> renderers;
        std::vector<Ref<NoxaPointLighting>> lights;
        std::vector<Ref<NoxaLightCurves>> lightCurves;
        std::vector<Ref<ParticleSystem>> particleSystems;
        std::vector<Ref<Renderer>> meshObjRenderers;
        std::vector<Ref<SkinnedMeshRenderer>> meshObjSkinRenderers;
        std::vector<Ref<ParticleSystem>> meshObjParticleSystems;
        std::vector<Ref<ParticleSystemRenderer>> meshObjPSRenderers;
        std::vector<Ref<Projector>> meshObjProjectors;
        std::vector<Ref<NoxaPointLighting>> meshObjLights;
    };

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override { RevertEffectRenderer(); }

    const Parts& GetParts();
    void UpdatePSMesh(SceneObject& model);
    void AddMaterialToMesh(SceneObject& model);
    /// The renderer's own materials and then the effect's, or the effect's alone.
    NoxaMaterialsPoolManager::Wrapper AddToSharedMaterial(std::span<const Ref<Material>> sharedMaterials) const;
    void UpdateVisibleStatus();
    void FadeMaterials(const std::vector<Ref<Renderer>>& renderers);

    std::optional<Parts> m_Parts;
    std::vector<std::pair<Ref<Renderer>, std::vector<Ref<Material>>>> m_SavedMaterials;
    NoxaMaterialsPoolManager::Wrapper m_RunTimeMatArray;  // The list last given to a renderer of the model.
    // Each start value is the first that was seen, so that fitting and fading never compound.
    std::map<Ref<ParticleSystem>, ParticleStartInfo> m_StartParticleParameters;
    std::map<std::pair<int32_t, PropertyId>, float> m_StartAlphas;  // By the material's id.
    float m_DefaultBrightness = 1;
    noxa::Color m_OldColor;
    float m_Alpha = 0;
    float m_PrevAlpha = 0;
    bool m_Fitting = false;
};

}  // namespace noxa
