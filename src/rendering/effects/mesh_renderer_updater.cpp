/*
 * Dresses a model in an effect: it fits the effect's particles and lights to the model's body,
 * adds effect materials to its renderers, and fades and recolours the result. UpdateMeshEffectOn
 * first reverts the previous dressing, then gathers the parts, fits the particles and swaps the
 * materials. Update moves the fade towards IsActive and picks up changes of Color. The gathered
 * parts are cached for one model and shared by fitting, fading and recolouring, while the saved
 * materials let RevertEffectRenderer undo the swap.
 */
#include "rendering/effects/mesh_renderer_updater.h"

#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/core/scope_exit.h"
#include "engine/core/text.h"
#include "engine/core/time.h"
#include "engine/gfx/renderers/mesh_renderer.h"
#include "engine/gfx/renderers/projector.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_renderer.h"
#include "rendering/effects/light_curves.h"
#include "rendering/effects/noise_trail.h"
#include "rendering/effects/parts_of.h"
#include "rendering/lights/point_lights.h"

namespace noxa {
namespace {

using Helper = Noxa_ColorHelper;

// Fading touches just the materials whose name contains this text.
constexpr std::string_view kEffectMaterialName = "MeshEffect";

/// Curves are left as they are.
void UpdateParticleParam(const MinMaxCurve& start, MinMaxCurve& current, float scale) {
    // Scales from the recorded start, not the current value, so repeated calls do not compound: a
    // start of 2 to 4 at scale 0.5 gives 1 to 2 each time. A single constant is kept in
    // constantMax.
    if (current.mode == MinMaxCurve::Mode::TwoConstants) current.constantMin = start.constantMin * scale;
    if (current.mode == MinMaxCurve::Mode::TwoConstants || current.mode == MinMaxCurve::Mode::Constant) {
        current.constantMax = start.constantMax * scale;
    }
}

// The diagonal of the world bounds divided by the length of the scale, so uniform scaling cancels
// out: a unit cube gives 1, and still 1 when enlarged three times. A zero scale gives 1 instead of
// a division by zero.
float SizeOf(const Renderer& renderer) {
    const float scale = glm::length(renderer.GetTransform().LossyScale());
    return scale > 0 ? glm::length(renderer.WorldBounds().Size()) / scale : 1;
}

void EmitFrom(EmitterShape& shape, MeshRenderer* plain, SkinnedMeshRenderer* skinned) {
    if (!shape.enabled || (!plain && !skinned)) return;
    // A skinned body wins when the model has both kinds, though both references are set.
    shape.shapeType = skinned ? ParticleShapeType::SkinnedMeshRenderer : ParticleShapeType::MeshRenderer;
    if (plain) shape.meshRenderer = plain;
    if (skinned) shape.skinnedMeshRenderer = skinned;
}

}  // namespace

void NoxaMeshMaterialEffect::Describe(TypeBuilder<NoxaMeshMaterialEffect>& type) {
    type.Field("Material", &NoxaMeshMaterialEffect::Material, Stored)
.Field("IsFirstMaterial", &NoxaMeshMaterialEffect::IsFirstMaterial, Stored);
}

void NoxaMeshRendererUpdater::Describe(TypeBuilder<NoxaMeshRendererUpdater>& type) {
    using U = NoxaMeshRendererUpdater;
    type.Field("MeshObject", &U::MeshObject, Stored | Scripted)
.Field("StartScaleMultiplier", &U::StartScaleMultiplier, Stored | Scripted)
.Field("Color", &U::Color, Stored | Scripted)
.Field("DefaultColor", &U::DefaultColor, Stored | Scripted)
.Field("autoActive", &U::autoActive, Stored | Scripted)
.Field("meshEffectMat", &U::meshEffectMat, Stored | Scripted)
.Field("meshEffectMats", &U::meshEffectMats, Stored | Scripted)
.Field("IsFirstMeshMaterial", &U::IsFirstMeshMaterial, Stored | Scripted)
.Field("IsActive", &U::IsActive, Stored | Scripted)
.Field("FadeTime", &U::FadeTime, Stored | Scripted)
        .Method("SetEffectColorByHUE", &U::SetEffectColor, Scripted)
        .Method("SetEffectColorByHUE", &U::SetEffectColorByHUE, Scripted)
        .Method("UpdateMeshEffect", &U::UpdateMeshEffect, Scripted)
        .Method("UpdateMeshEffect", &U::UpdateMeshEffectOn, Scripted)
        .Method("RevertEffectRenderer", &U::RevertEffectRenderer, Scripted);
}

void NoxaMeshRendererUpdater::OnEnable() {
    // UpdatePSMesh may switch this component's own object off and on. Without this check that
    // would start another fitting from inside the first, and OnDisable would revert materials
    // halfway.
    if (m_Fitting) return;
    m_Alpha = m_PrevAlpha = 0;
    IsActive = true;
    m_DefaultBrightness = Helper::ColorToHSV(DefaultColor).B;
    if (autoActive) UpdateMeshEffect();
}

void NoxaMeshRendererUpdater::OnDisable() {
    if (autoActive && !m_Fitting) RevertEffectRenderer();
}

void NoxaMeshRendererUpdater::UpdateMeshEffect() {
    GetTransform().SetLocalPosition({});
    GetTransform().SetLocalRotation({});
    UpdateMeshEffectOn(MeshObject);
}

void NoxaMeshRendererUpdater::UpdateMeshEffectOn(Ref<SceneObject> model) {
    // The original materials must be back before they are saved again, or the effect materials
    // would be saved as the model's own.
    RevertEffectRenderer();
    if (!model) return;
    MeshObject = model;
    // The cache belongs to one model; dropping it also picks up children added since the last
    // call.
    m_Parts.reset();
    UpdatePSMesh(*model);
    // Tested again because the handlers that ran during the fitting may have destroyed the model.
    if (model) AddMaterialToMesh(*model);
    // The fresh materials start at full strength, whatever the fade has reached.
    m_PrevAlpha = -1;
}

// Gathers the parts on first use and needs a live MeshObject, which the callers check or set
// beforehand. The references can become empty while cached. Inactive objects are included, except
// for the model's particle renderers.
const NoxaMeshRendererUpdater::Parts& NoxaMeshRendererUpdater::GetParts() {
    constexpr Inactive all = Inactive::Include;
    if (m_Parts) return *m_Parts;
    const SceneObject& model = *MeshObject;
    return m_Parts.emplace(Parts{PartsOf<Renderer>(Owner(), all), PartsOf<NoxaPointLighting>(Owner(), all),
                                 PartsOf<NoxaLightCurves>(Owner(), all), PartsOf<ParticleSystem>(Owner(), all),
                                 PartsOf<Renderer>(model, all), PartsOf<SkinnedMeshRenderer>(model, all),
                                 PartsOf<ParticleSystem>(model, all), PartsOf<ParticleSystemRenderer>(model, Inactive::Skip),
                                 PartsOf<Projector>(model, all), PartsOf<NoxaPointLighting>(model, all)});
}

void NoxaMeshRendererUpdater::UpdatePSMesh(SceneObject& model) {
    // A copy: switching the particles' objects runs handlers.
    const Parts parts = GetParts();
    for (const auto& system : parts.meshObjParticleSystems) {
        // An entry that exists is kept, so values scaled by an earlier fitting never become the
        // new start.
        m_StartParticleParameters.try_emplace(system, ParticleStartInfo{system->main.startSize, system->main.startSpeed});
    }
    auto* plain = model.GetComponentInChildren<MeshRenderer>();
    auto* skinned = model.GetComponentInChildren<SkinnedMeshRenderer>();
    const Renderer* body = skinned ? static_cast<Renderer*>(skinned) : plain;
    // Without a body the multiplier alone is the scale.
    const float scale = (body ? SizeOf(*body) : 1) * StartScaleMultiplier;
    for (const auto& light : parts.lights) {
        if (body) light->GetTransform().SetPosition(body->WorldBounds().center);
    }

    // One of these objects may be this component's own.
    m_Fitting = true;
    // Reset on leaving the scope, also by an exception; if it stayed set, OnEnable and OnDisable
    // would go on ignoring real switches.
    const ScopeExit fitted([this] { m_Fitting = false; });
    for (const auto& handle : parts.particleSystems) {
        ParticleSystem* system = handle.Get();
        // Handlers run by switching an earlier system may have destroyed this one.
        if (!system) continue;
        // The shape and start values change while the object is off, so the system comes back with
        // the new ones. An object that was off before is switched on as well.
        system->Owner().SetActive(false);
        EmitFrom(system->shape, plain, skinned);
        // Start values are recorded for systems under the model, so a system of the effect is
        // scaled only if it has been among those; others keep their size and speed.
        if (const auto start = m_StartParticleParameters.find(handle); start != m_StartParticleParameters.end()) {
            UpdateParticleParam(start->second.StartSize, system->main.startSize, scale);
            UpdateParticleParam(start->second.StartSpeed, system->main.startSpeed, scale);
        }
        system->Owner().SetActive(true);
    }
}

void NoxaMeshRendererUpdater::AddMaterialToMesh(SceneObject& model) {
    const auto* carrier = Owner().GetComponentInChildren<NoxaMeshMaterialEffect>();
    // The search keeps repeated calls from adding the same material again.
    if (carrier && carrier->Material && std::ranges::count(meshEffectMats, carrier->Material) == 0) {
        meshEffectMats.push_back(carrier->Material);
    }
    if (meshEffectMats.empty()) return;

    const std::array<Renderer*, 2> bodies{model.GetComponentInChildren<MeshRenderer>(), model.GetComponentInChildren<SkinnedMeshRenderer>()};
    for (Renderer* body : bodies) {
        if (!body) continue;
        // The reference points into the saved list and holds until the next emplace_back, so it is
        // used within this pass only.
        const std::vector<Ref<Material>>& own = m_SavedMaterials.emplace_back(body, body->SharedMaterials()).second;
        // The new wrapper is made before the old one is released. On the first pass after a revert
        // the old one is null, which the release ignores.
        NoxaMaterialsPoolManager::ReleaseMaterialArray(std::exchange(m_RunTimeMatArray, AddToSharedMaterial(own)));
        body->SetSharedMaterials(m_RunTimeMatArray->materialArray);
    }
}

NoxaMaterialsPoolManager::Wrapper NoxaMeshRendererUpdater::AddToSharedMaterial(
    std::span<const Ref<Material>> sharedMaterials) const {
    // With the flag set the effect materials replace the model's own instead of following them: A
    // and B with effect E give E alone, otherwise A, B, E.
    if (IsFirstMeshMaterial) sharedMaterials = {};
    return NoxaMaterialsPoolManager::CreateNoxaMaterialArray(sharedMaterials, meshEffectMats);
}

void NoxaMeshRendererUpdater::RevertEffectRenderer() {
    // The saved list is taken out before the loop, so a second call finds nothing and cannot put
    // back outdated materials.
    for (auto& [renderer, materials] : std::exchange(m_SavedMaterials, {})) {
        if (renderer) renderer->SetSharedMaterials(std::move(materials));
    }
    NoxaMaterialsPoolManager::ReleaseMaterialArray(std::exchange(m_RunTimeMatArray, nullptr));
}

void NoxaMeshRendererUpdater::Update() {
    if (!MeshObject) return;
    // With a FadeTime of 2 a frame of 0.1 seconds moves the fade by 0.05; zero or less completes
    // it in one frame.
    const float step = FadeTime > 0 ? Time::Delta() / FadeTime : 1;
    m_Alpha = Clamp01(m_Alpha + (IsActive ? step : -step));
    // Runs while the fade moves and once as it reaches 0 or 1, then rests. The -1 set after
    // dressing differs from any clamped value and so forces one run.
    if (std::exchange(m_PrevAlpha, m_Alpha) != m_Alpha || (m_Alpha > 0 && m_Alpha < 1)) UpdateVisibleStatus();

    if (!Approximately(Color.ToVector(), m_OldColor.ToVector())) {
        m_OldColor = Color;
        SetEffectColor(Color, false);
    }
}

void NoxaMeshRendererUpdater::UpdateVisibleStatus() {
    const Parts& parts = GetParts();
    FadeMaterials(parts.renderers);
    FadeMaterials(parts.meshObjRenderers);
    for (const auto& curves : parts.lightCurves) {
        // Switched off first, since running curves would overwrite the intensity set below.
        if (curves) curves->SetEnabled(IsActive);
    }
    // While it is active the curves drive the lights.
    for (const auto& light : parts.lights) {
        const auto* curves = light && !IsActive ? light->Owner().GetComponent<NoxaLightCurves>() : nullptr;
        // The curves write intensity to y, so it is y that fades: a scale of 4 at half fade gives
        // 2.
        if (curves) light->_lightParams.y = curves->IntensityScale * m_Alpha;
    }
    for (const auto& system : parts.particleSystems) {
        // True when the system is stopped but should play, or runs but should stop, so neither
        // call is repeated on a system already in the wanted state.
        if (system && system->IsStopped() == IsActive) IsActive ? system->Play() : system->Stop();
    }
    for (auto* trail : Owner().GetComponentsInChildren<NoxaTrailRendererNoise>()) trail->IsActive = IsActive;
}

void NoxaMeshRendererUpdater::FadeMaterials(const std::vector<Ref<Renderer>>& renderers) {
    for (const auto& renderer : renderers) {
        if (!renderer) continue;
        for (const Ref<Material>& material : renderer->OwnMaterials()) {
            if (!material || !text::Contains(material->Name(), kEffectMaterialName)) continue;
            for (const PropertyId property : Helper::colorProperties) {
                if (!material->HasProperty(property)) continue;
                // The alpha is recorded the first time a material and property are met. A start of
                // 0.8 at half fade gives 0.4, and the next frame begins from 0.8 again rather than
                // from the faded value.
                const auto start = m_StartAlphas.try_emplace({material.Id(), property}, material->GetColor(property).a).first;
                Helper::setMatAlphaColor(*material, property, start->second * m_Alpha);
            }
        }
    }
}

// The type is qualified because the member Color hides it inside the class. Only the hue of the
// colour is passed on; the brightness is that of DefaultColor as read in OnEnable, or a
// default-made one when the default colour is asked for.
void NoxaMeshRendererUpdater::SetEffectColor(noxa::Color color, bool useDefaultColor) {
    Color = useDefaultColor ? DefaultColor : color;
    SetEffectColorByHUE(Helper::ColorToHSV(Color).H, useDefaultColor ? Helper::Brightness() : m_DefaultBrightness);
}

void NoxaMeshRendererUpdater::SetEffectColorByHUE(float hue, Helper::Brightness brightness) {
    if (!MeshObject) return;
    const Parts& parts = GetParts();
    // Brightness applies to this first group alone; the others receive just the hue. The lists are
    // those of the model, not of the effect's object.
    Helper::ChangeRenderersColorByHUE(parts.meshObjRenderers, hue, brightness);
    Helper::ChangeParticleSystemRenderersColorByHUE(parts.meshObjPSRenderers, hue);
    Helper::ChangeSkinnedMeshRenderersColorByHUE(parts.meshObjSkinRenderers, hue);
    Helper::ChangeProjectorsColorByHUE(parts.meshObjProjectors, hue);
    Helper::ChangePointLightsColorByHUE(parts.meshObjLights, hue);
    Helper::ChangeParticleSystemsColorByHue(parts.meshObjParticleSystems, hue);
}

}  // namespace noxa
