/*
 * Keeps one rectangle's mesh, tint and material in step with the canvas that draws it. A change of
 * shape or colour goes through `SetVerticesDirty`, which queues the graphic in the canvas system;
 * `ForceMeshUpdate` then clears the mark, generates the mesh and hands it on by `OnMeshBuilt`.
 * Tint and material changes skip the rebuild and only invalidate the canvas. A new parent or
 * canvas, like enabling, leads to `Rehome`, which forgets the remembered canvas and marks
 * everything again.
 */
#include "engine/gui/graphics/graphic.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/waits.h"
#include "engine/gfx/resources/texture.h"
#include "engine/gfx/shading/material.h"
#include "engine/gui/canvas/canvas.h"
#include "engine/gui/canvas/canvas_system.h"

namespace noxa {

void Graphic::Describe(TypeBuilder<Graphic>& type) {
    type.Property("color", &Graphic::GetColor, &Graphic::SetColor, Stored | Scripted)
        .Property("material", &Graphic::GetMaterial, &Graphic::SetMaterial, Stored | Scripted)
        .Property("raycastTarget", &Graphic::RaycastTarget, &Graphic::SetRaycastTarget, Stored | Scripted)
        .Property("maskable", &Graphic::Maskable, &Graphic::SetMaskable, Stored | Scripted)
        .Property("tint", &Graphic::Tint, &Graphic::SetTint, Scripted)
        .Property("mainTexture", &Graphic::MainTexture, Scripted)
        .Property("canvas", &Graphic::GetCanvas, Scripted)
        .Method("CrossFadeColor", &Graphic::CrossFadeColor, Scripted)
        .Defaults(true)
        .Method("CrossFadeAlpha", &Graphic::CrossFadeAlpha, Scripted)
        .Defaults(true)
        .Method("SetNativeSize", &Graphic::SetNativeSize, Scripted)
        .Method("SetVerticesDirty", &Graphic::SetVerticesDirty, Scripted)
        .Method("SetMaterialDirty", &Graphic::SetMaterialDirty, Scripted)
        .Method("SetLayoutDirty", &Graphic::SetLayoutDirty, Scripted)
        .Method("SetAllDirty", &Graphic::SetAllDirty, Scripted)
        .Method("ForceMeshUpdate", &Graphic::ForceMeshUpdate, Scripted);
}

void Graphic::SetColor(Color color) {
    // The colour is written into the vertices, so unlike the tint it needs a rebuild. Templates
    // take the value without being queued.
    if (Assign(m_Color, color) && !Owner().IsTemplate()) SetVerticesDirty();
}

void Graphic::SetTint(Color tint) {
    // A fade left running would overwrite this tint on its next frame.
    m_Fade.Stop();
    // The tint came by value, so callers that pass `*m_FadeTarget` lose nothing by this reset.
    m_FadeTarget.reset();
    ShowTint(tint);
}

void Graphic::CrossFadeColor(Color tint, float seconds, bool ignoreTimeScale) {
    // The negated test also sends a NaN duration down the immediate path. A fade to the tint that
    // already shows still ends a running one, through `SetTint`.
    if (!(seconds > 0) || !IsActiveAndEnabled() || tint == m_Tint) return SetTint(tint);
    m_Fade.Stop();
    // Must be set before the routine reads it. `OnDisable` also finishes the fade from it.
    m_FadeTarget = tint;
    m_Fade = StartRoutine(FadeTint(seconds, ignoreTimeScale));
}

void Graphic::CrossFadeAlpha(float alpha, float seconds, bool ignoreTimeScale) {
    // Red, green and blue are taken as they show now, so this freezes a colour fade that is
    // halfway through.
    CrossFadeColor(m_Tint.WithAlpha(alpha), seconds, ignoreTimeScale);
}

Routine Graphic::FadeTint(float seconds, bool ignoreTimeScale) {
    // A fade that replaces another starts from the tint it had reached, without a jump.
    const Color start = m_Tint;
    for (float elapsed = 0; elapsed < seconds;) {
        co_await NextFrame();
        elapsed += ignoreTimeScale ? Time::UnscaledDelta() : Time::Delta();
        ShowTint(Lerp(start, *m_FadeTarget, elapsed / seconds));
    }
    // Frames seldom add up to the exact duration: 0.25 s in frames of 0.1 s gives shares of 0.4,
    // 0.8 and 1.2. This lands on the target itself and clears the fade's state.
    SetTint(*m_FadeTarget);
}

void Graphic::ShowTint(Color tint) {
    if (Assign(m_Tint, tint)) OnMeshBuilt();
}

Material& Graphic::GetMaterial() const {
    return m_Material ? *m_Material : DefaultMaterial();
}

void Graphic::SetMaterial(Ref<Material> material) {
    if (Assign(m_Material, std::move(material))) SetMaterialDirty();
}

Material& Graphic::DefaultMaterial() const {
    return Material::DefaultUI();
}

void Graphic::SetMaskable(bool maskable) {
    if (Assign(m_Maskable, maskable)) InvalidateCanvas();
}

Canvas* Graphic::GetCanvas() const {
    return Canvas::Above(&GetTransform());
}

Rect Graphic::PixelAdjustedRect() const {
    const RectTransform& transform = GetRectTransform();
    const Canvas* canvas = GetCanvas();
    if (!canvas || !canvas->PixelPerfect() || canvas->GetRenderMode() == RenderMode::WorldSpace) return transform.GetRect();

    const RectTransform& root = canvas->RootCanvas().GetRectTransform();
    const auto snapped = [&](Vector2 local) {
        const Vector3 onRoot = root.InverseTransformPoint(transform.TransformPoint({local, 0}));
        // Rounds in canvas pixels counted from the root's lower corner. At a scale factor of 2, a
        // corner 10.3 units in is at pixel 20.6, goes to 21 and comes back as 10.5 units.
        const Vector2 pixel = glm::round((Vector2(onRoot) - root.GetRect().Min()) * canvas->ScaleFactor());
        const Vector3 moved(root.GetRect().Min() + pixel / canvas->ScaleFactor(), onRoot.z);
        return Vector2(transform.InverseTransformPoint(root.TransformPoint(moved)));
    };
    return Rect::MinMax(snapped(transform.GetRect().Min()), snapped(transform.GetRect().Max()));
}

void Graphic::SetFixedSize(Vector2 size) {
    RectTransform& rect = GetRectTransform();
    rect.SetAnchorMax(rect.AnchorMin());
    rect.SetSizeDelta(size);
}

void Graphic::SetVerticesDirty() {
    // The flag is set only on an active graphic, and only the first mark since the last rebuild
    // queues it. One that is inactive is marked by `OnEnable` later.
    if (!IsActiveAndEnabled() || std::exchange(m_VerticesDirty, true)) return;
    CanvasSystem::Get().m_DirtyGraphics.emplace_back(this);
}

void Graphic::SetMaterialDirty() {
    if (IsActiveAndEnabled()) InvalidateCanvas();
}

void Graphic::SetLayoutDirty() {
    if (Enabled()) MarkLayout();
}

void Graphic::SetAllDirty() {
    SetLayoutDirty();
    SetMaterialDirty();
    SetVerticesDirty();
}

void Graphic::ForceMeshUpdate() {
    // Cleared before the mesh is generated, so that a change made meanwhile can queue the graphic
    // again.
    m_VerticesDirty = false;
    m_Geometry.Clear();
    const Canvas* canvas = GetCanvas();
    // Remembered for `OnTransformChanged`: with snapped corners, moving alone changes the mesh.
    m_OnWholePixels = canvas && canvas->PixelPerfect();
    try {
        GenerateMesh(m_Geometry);
    } catch (const std::exception& error) {
        // What was added before the exception stays in the builder and is still handed on.
        Log::Exception(error, Place());
    }
    ++CanvasSystem::Get().counters.meshes;
    // Overrides and modifiers ran in between and may have destroyed this graphic.
    if (IsAlive()) OnMeshBuilt();
}

void Graphic::OnPopulateMesh(VertexBuilder& mesh) {
    mesh.AddRect(PixelAdjustedRect(), Color32::From(m_Color), {0, 0, 1, 1});
}

void Graphic::GenerateMesh(VertexBuilder& mesh) {
    // A rectangle that its margins have turned inside out shows nothing.
    const Rect& rect = GetRectTransform().GetRect();
    if (rect.width >= 0 && rect.height >= 0) OnPopulateMesh(mesh);
    // Modifiers run even if the rectangle was inside out, and then get an empty builder.
    ForEachEnabled<MeshModifier>(Owner(), [&](MeshModifier& modifier) { modifier.ModifyMesh(mesh); });
}

void Graphic::OnCreate() {
    GetRectTransform();
    WatchTransform();
}

void Graphic::OnEnable() {
    Rehome();
}

void Graphic::OnDisable() {
    if (m_FadeTarget) SetTint(*m_FadeTarget);
    // If it stayed set, the `SetVerticesDirty` of the next `OnEnable` would return without
    // queuing.
    m_VerticesDirty = false;
    // Has to come before `m_DrawnBy` is cleared, since that is how the canvas is found without a
    // search.
    InvalidateCanvas();
    m_DrawnBy = nullptr;
    MarkLayout();
}

void Graphic::OnParentChanged() {
    Rehome();
}

void Graphic::OnCanvasChanged() {
    Rehome();
}

void Graphic::OnRectChanged() {
    SetVerticesDirty();
}

void Graphic::OnTransformChanged() {
    InvalidateCanvas();
    // Not the override: only a note may be taken here.
    if (m_OnWholePixels) Graphic::SetVerticesDirty();
}

void Graphic::Rehome() {
    if (!IsActiveAndEnabled()) return;
    // The old canvas must redraw without this graphic. Only then is it forgotten, so that
    // `SetAllDirty` searches for the new one from the current place in the hierarchy.
    if (m_DrawnBy) InvalidateCanvas();
    m_DrawnBy = nullptr;
    SetAllDirty();
}

void Graphic::InvalidateCanvas() {
    // With a remembered canvas a flag is enough; the search is for graphics not yet batched.
    if (Canvas* canvas = m_DrawnBy.Get()) {
        canvas->m_Dirty = true;
    } else if (DrawsOnCanvas() && Owner().ActiveInHierarchy()) {
        Canvas::Invalidate(GetTransform());
    }
}

void MeshModifier::Describe(TypeBuilder<MeshModifier>& type) {
    type.Method("ModifyMesh", &MeshModifier::ModifyMesh, Scripted);
}

void MeshModifier::SetVerticesDirty() const {
    Graphic* graphic = GetGraphic();
    // Called on enabling and on disabling, so the modifier's effect comes and goes with it.
    if (graphic && graphic->IsActiveAndEnabled()) graphic->SetVerticesDirty();
}

}  // namespace noxa
