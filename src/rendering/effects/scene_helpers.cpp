/*
 * Gives scene objects small behaviours that run from engine callbacks: dropping duplicates of a
 * keyed object, passing a reflection probe to a water material, showing one camera's picture
 * through another, and turning switches into animator triggers. The components do not call one
 * another. The set of taken keys is the only state that objects share here; the rest belongs to
 * each component.
 */
#include "rendering/effects/scene_helpers.h"

#include "engine/anim/animator.h"
#include "engine/core/service.h"
#include "engine/gfx/cameras/camera.h"
#include "engine/gfx/device/screen.h"
#include "engine/gfx/lighting/light.h"
#include "engine/gfx/pipeline/command_buffer.h"
#include "engine/gfx/pipeline/render_context.h"
#include "engine/gfx/pipeline/render_pipeline.h"
#include "engine/gfx/renderers/mesh_renderer.h"

namespace noxa {
namespace {

// Held by a service and not by a component, so a key stays taken after the object that claimed it
// is gone.
struct MutexKeys {
    std::set<std::string> taken;
};

}  // namespace

void GOMutex::Describe(TypeBuilder<GOMutex>& type) {
    type.Field("mutexKey", &GOMutex::mutexKey, Stored);
}

void GOMutex::Start() {
    // `insert` looks up and claims the key in one step; `second` is false if it was taken already.
    if (!Service<MutexKeys>().taken.insert(mutexKey).second) Owner().Destroy();
}

void WaterReflection::Describe(TypeBuilder<WaterReflection>& type) {
    type.Field("waterPanel", &WaterReflection::waterPanel, Stored)
.Field("isChanged", &WaterReflection::isChanged, Stored);
}

void WaterReflection::UpdateInfo() {
    const auto* probe = Owner().GetComponent<ReflectionProbe>();
    const auto* water = waterPanel ? waterPanel->GetComponent<MeshRenderer>() : nullptr;
    Material* material = water ? water->SharedMaterial() : nullptr;
    if (!probe || !material) return;
    // The box is centred on this object's own position; only its size comes from the probe.
    const Bounds box = Bounds::OfSize(GetTransform().Position(), probe->size);
    // The material is shared, so every renderer using it sees these values, and the last component
    // to write wins.
    material->SetVector("_BBoxMin", {box.Min(), 0});
    material->SetVector("_BBoxMax", {box.Max(), 0});
    material->SetVector("_EnviCubeMapPos", {box.center, 0});
    material->SetTexture("_Cube", probe->bakedTexture);
}

void ScreenRepresent::Describe(TypeBuilder<ScreenRepresent>& type) {
    type.Field("_renderCamera", &ScreenRepresent::_renderCamera, Stored);
}

void ScreenRepresent::OnCreate() {
    // The screen size is read once, at creation.
    m_RenderTarget = Create<RenderTexture>(TargetDescription{.width = Screen::Width(), .height = Screen::Height()});
    m_RenderTarget->filterMode = FilterMode::Point;
    if (_renderCamera) _renderCamera->targetTexture = m_RenderTarget;
    RenderPipeline::EndCamera().Connect(this, [this](RenderContext& context, Camera& camera) {
        // The event is raised for other cameras too, so without this comparison the picture would
        // also be copied over theirs.
        if (&camera.Owner() != &Owner() || !IsActiveAndEnabled() || !m_RenderTarget) return;
        const auto commands = CommandBuffer::Get("ScreenRepresent");
        commands->Blit(*m_RenderTarget, TargetId::CameraTarget());
        context.Execute(*commands);
    });
}

void ScreenRepresent::OnDestroy() {
    if (m_RenderTarget) m_RenderTarget->Destroy();
}

void DoSpecialAnimation::Describe(TypeBuilder<DoSpecialAnimation>& type) {
    type.Field("trigger_01", &DoSpecialAnimation::trigger_01, Stored)
.Field("trigger_02", &DoSpecialAnimation::trigger_02, Stored)
.Field("trigger_03", &DoSpecialAnimation::trigger_03, Stored);
}

void DoSpecialAnimation::Update() {
    const auto fireOnRise = [this](bool& seen, bool now, const char* trigger) {
        // Remembers the new state and goes on only from off to on. Over the frames off, on, on,
        // off, on it fires in the second and the fifth. A switch stored as on fires in the first
        // update.
        if (std::exchange(seen, now) || !now) return;
        if (auto* animator = Owner().GetComponent<Animator>()) animator->SetTrigger(trigger);
    };
    fireOnRise(m_Seen01, trigger_01, "attack02");
    fireOnRise(m_Seen02, trigger_02, "idle01");
}

void Describe(TypeBuilder<ScriptForNodeType::TypeList>& type) {
    type.Constant("CamAni", ScriptForNodeType::TypeList::CamAni);
}

void ScriptForNodeType::Describe(TypeBuilder<ScriptForNodeType>& builder) {
    // One member under two names: scripts see "type", content stores "nodeType".
    builder.Field("type", &ScriptForNodeType::type, Scripted)
        // In content, "type" names the component itself.
        .Field("nodeType", &ScriptForNodeType::type, Stored);
}

}  // namespace noxa
