/*
 * Clips registered components to this rectangle, cut down by the masks around it and measured in
 * the root canvas. `Report` passes the result to those for which it, or their own position, has
 * changed. While enabled, the mask is listed in the canvas system; switching it lets the
 * clippables below recalculate their clipping.
 */
#include "engine/gui/graphics/rect_mask.h"

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/gui/canvas/canvas.h"
#include "engine/gui/canvas/canvas_system.h"
#include "engine/gui/rect_mapping.h"

namespace noxa {

Rect Intersection(const Rect& a, const Rect& b) {
    const Vector2 min = glm::max(a.Min(), b.Min()), max = glm::min(a.Max(), b.Max());
    // Rectangles that only touch count as apart and give the empty one.
    return min.x < max.x && min.y < max.y ? Rect::MinMax(min, max) : Rect{};
}

void RectMask::Describe(TypeBuilder<RectMask>& type) {
    type.Property("clipRect", &RectMask::ClipRect, Scripted);
}

RectMask* RectMask::Above(const Transform& transform) {
    // The search begins at the parent, so a mask never finds itself. A canvas that overrides
    // sorting hides the masks above it, but one on the canvas's own object still counts for what
    // lies below.
    for (const Transform* node = &transform; node->Parent(); node = node->Parent()) {
        const auto* canvas = FindEnabled<Canvas>(node->Owner());
        if (canvas && canvas->OverrideSorting()) break;
        auto* mask = FindEnabled<RectMask>(node->Parent()->Owner());
        if (mask && mask->IsActiveAndEnabled()) return mask;
    }
    return nullptr;
}

Rect RectMask::ClipRect() const {
    const Canvas* canvas = Canvas::Above(&GetTransform());
    if (!canvas) return {};
    const Rect own = GetRectTransform().RectIn(canvas->RootCanvas().GetTransform());
    const RectMask* outer = Above(GetTransform());
    // The outer mask's result already includes the masks around it, so one step up is enough.
    return Intersection(own, outer ? outer->ClipRect() : own);
}

void RectMask::AddClippable(Component& clippable) {
    if (!dynamic_cast<Clippable*>(&clippable)) throw Error(Format("{0} is not clippable", clippable.Place()));
    // Registering twice leaves one entry, and a new one, without what the old had been told.
    Forget(clippable);
    m_Clippables.push_back({clippable});
}

void RectMask::RemoveClippable(Component& clippable) {
    // Lifts the clipping only from a component that was registered here.
    if (Forget(clippable)) dynamic_cast<Clippable&>(clippable).SetClipRect({}, false);
}

bool RectMask::Forget(const Component& clippable) {
    return std::erase_if(m_Clippables, [&](const Registration& each) { return each.component == &clippable; }) > 0;
}

bool RectMask::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) {
    return RectMapping::ContainsScreenPoint(GetRectTransform(), screenPoint, eventCamera);
}

void RectMask::OnEnable() {
    GetRectTransform();
    WatchTransform();
    CanvasSystem::Get().m_Masks.emplace_back(this);
    AnnounceSwitch();
}

void RectMask::OnDisable() {
    std::erase(CanvasSystem::Get().m_Masks, this);
    // Walks a copy, because `RemoveClippable` erases from the list.
    for (const Registration& each : std::vector(m_Clippables)) {
        if (each.component) RemoveClippable(*each.component);
    }
    AnnounceSwitch();
}

void RectMask::OnRectChanged() {
    Canvas::Invalidate(GetTransform());
}

void RectMask::OnTransformChanged() {
    Canvas::Invalidate(GetTransform());
}

void RectMask::AnnounceSwitch() {
    if (!Owner().ActiveInHierarchy()) return;
    Canvas::Invalidate(GetTransform());
    for (Clippable* clippable : Owner().GetComponentsInChildren<Clippable>()) clippable->RecalculateClipping();
}

void RectMask::Report() {
    std::erase_if(m_Clippables, [](const Registration& each) { return !each.component; });
    if (m_Clippables.empty()) return;
    const Rect rect = ClipRect();

    // By index: a clippable may register or remove others while it is told.
    for (size_t i = 0; i < m_Clippables.size(); ++i) {
        Registration& each = m_Clippables[i];
        // An earlier call in this loop may have destroyed it since the list was tidied.
        if (!each.component) continue;
        // One that scrolls under a still mask has to find out anew whether it shows.
        const bool moved = Assign(each.position, each.component->GetTransform().Position());
        // `moved` is worked out beforehand, as within the `||` a new rectangle would skip it and
        // leave the old position stored. `each` must not be used after the call, which may have
        // reallocated the list.
        if (Assign(each.told, rect) || moved) each.component.As<Clippable>()->SetClipRect(rect, rect.width > 0);
    }
}

}  // namespace noxa
