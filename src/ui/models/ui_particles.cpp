/*
 * Sorts an effect's renderers with the canvas above them and clips them to the mask that encloses
 * the effect. The effect component receives the mask's rectangle and passes it to the renderer
 * component on the same object, which keeps the clip state in its fields and writes it into each
 * renderer's property block. Neither sorting nor clip values are written while that component is
 * inactive, so enabling it applies both again.
 */
#include "ui/models/ui_particles.h"

#include "engine/gfx/renderers/line_renderer.h"
#include "engine/gui/canvas/canvas.h"
#include "engine/gui/rect_transform.h"
#include "engine/particles/particle_system.h"
#include "rendering/effects/fast_animation.h"
#include "ui/models/shown_models.h"

namespace noxa {

void UIParticleRenderer::Describe(TypeBuilder<UIParticleRenderer>& type) {
    using R = UIParticleRenderer;
    type.Property(
            "RelativeSortingOrder", [](R& self) { return self.m_RelativeSortingOrder; }, &R::SetRelativeSortingOrder,
            Stored | Scripted)
        .Field("cull", &R::cull, Scripted)
        .Field("hasRectClipping", &R::m_HasRectClipping, Scripted | ReadOnly)
        .Method("EnableRectClipping", &R::EnableRectClipping, Scripted)
        .Method("DisableRectClipping", &R::DisableRectClipping, Scripted)
        .Method("SetAllDirty", &R::SetAllDirty, Scripted)
        .Method("OnCanvasOrderChanged", &R::OnCanvasOrderChanged, Scripted);
}

void UIParticleRenderer::OnCreate() {
    // A system that has not been active yet has no renderer yet.
    for (auto* system : Owner().GetComponentsInChildren<ParticleSystem>(Inactive::Include)) system->GetRenderer();
    m_Renderers = AllRenderersOf(Owner());
    // Line renderers leave the list before the loop, so they keep their shadow settings and get no
    // sorting or clip values here.
    std::erase_if(m_Renderers, [](const Ref<Renderer>& renderer) { return renderer.As<LineRenderer>(); });
    for (const auto& renderer : m_Renderers) {
        renderer->receiveShadows = false;
        renderer->shadowCastingMode = ShadowCastingMode::Off;
    }
}

void UIParticleRenderer::EnableRectClipping(Rect rect) {
    const Canvas* canvas = Canvas::Above(&GetTransform());
    // Without a canvas above, the previous clip state stays in force.
    if (!canvas) return;
    m_HasRectClipping = true;
    m_ClipArea = ClipAreaOf(rect, canvas->RootCanvas());
    UpdateMaterialsClipRect();
}

void UIParticleRenderer::DisableRectClipping() {
    m_HasRectClipping = false;
    UpdateMaterialsClipRect();
}

void UIParticleRenderer::UpdateCull(bool hidden) {
    if (!Assign(cull, hidden)) return;
    // An empty area with clipping switched on hides everything. Showing the effect again does not
    // restore the area, which only `EnableRectClipping` sets.
    if (hidden) m_ClipArea = {};
    UpdateMaterialsClipRect();
}

void UIParticleRenderer::SetAllDirty() {
    ChangeRendererSorting();
    UpdateMaterialsClipRect();
}

void UIParticleRenderer::SetRelativeSortingOrder(int order) {
    if (Assign(m_RelativeSortingOrder, order)) SetAllDirty();
}

void UIParticleRenderer::ChangeRendererSorting() const {
    // While inactive, the canvas counts as missing and no renderer is touched. A call before
    // `OnCreate` finds an empty list.
    const Canvas* canvas = IsActiveAndEnabled() ? Canvas::Above(&GetTransform()) : nullptr;
    for (const auto& renderer : m_Renderers) {
        if (!renderer || !canvas) continue;
        renderer->sortingLayerId = canvas->SortingLayerId();
        // With a canvas order of 1020 and the default relative order of 1, the renderers get 1021.
        renderer->sortingOrder = canvas->SortingOrder() + m_RelativeSortingOrder;
    }
}

void UIParticleRenderer::UpdateMaterialsClipRect() const {
    if (!IsActiveAndEnabled()) return;
    auto* animation = Owner().GetComponent<FastAnimation>();
    PropertyBlock own;
    for (const auto& renderer : m_Renderers) {
        if (!renderer) continue;
        // The animation hands its block to the renderer in every frame, so the values must go into that one.
        PropertyBlock& block = animation ? *animation->GetMaterialPropertyBlock(&renderer->GetTransform(), &own) : own;
        // Reading the renderer's block first keeps its other properties, since the whole block is
        // handed back.
        renderer->GetPropertyBlock(block);
        // The flag is also set for a culled effect without a mask, because hiding works through
        // the clip area.
        block.SetFloat("_UseUIRectClip", m_HasRectClipping || cull);
        block.SetVector("_ClipRect", m_ClipArea);
        renderer->SetPropertyBlock(block);
    }
}

void UIParticleEffect::Describe(TypeBuilder<UIParticleEffect>& type) {
    type.Field("maskable", &UIParticleEffect::maskable, Stored)
        .Field("onCullStateChanged", &UIParticleEffect::onCullStateChanged, Stored);
}

void UIParticleEffect::SetClipRect(Rect rect, bool valid) {
    auto* renderer = Owner().GetComponent<UIParticleRenderer>();
    const Canvas* canvas = Canvas::Above(&GetTransform());
    if (!renderer || IsBeingDestroyed()) return;
    // The clip state must be set before the cull state: `UpdateCull` empties the area when it
    // hides the effect, and needs the new area in place when it shows it.
    valid ? renderer->EnableRectClipping(rect) : renderer->DisableRectClipping();
    UpdateCull(!valid ||
               (canvas && !rect.Overlaps(GetRectTransform().RectIn(canvas->RootCanvas().GetTransform()), true)));
}

void UIParticleEffect::UpdateCull(bool hidden) {
    auto* renderer = Owner().GetComponent<UIParticleRenderer>();
    // The event fires only on a real change, after the renderer has the new state.
    if (!renderer || renderer->cull == hidden) return;
    renderer->UpdateCull(hidden);
    onCullStateChanged.Fire(hidden);
}

}  // namespace noxa
