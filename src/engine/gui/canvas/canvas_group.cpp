/*
 * Folds the groups on a transform and its ancestors into one effect: the recursion climbs to the
 * root first, then combines each enabled group on the way back down. Setters act when a value
 * changes: fading invalidates the canvas tree, while interactability and parent handling also
 * notify the components below.
 */
#include "engine/gui/canvas/canvas_group.h"

#include "engine/gui/canvas/canvas.h"

namespace noxa {

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& type) {
    using Self = CanvasGroup;
    type.Property("alpha", &Self::Alpha, &Self::SetAlpha, Stored | Scripted)
        .Property("interactable", &Self::Interactable, &Self::SetInteractable, Stored | Scripted)
        .Property("blocksRaycasts", &Self::BlocksRaycasts, &Self::SetBlocksRaycasts, Stored | Scripted)
        .Property("ignoreParentGroups", &Self::IgnoreParentGroups, &Self::SetIgnoreParentGroups, Stored | Scripted);
}

CanvasGroup::Effect CanvasGroup::EffectAt(const Transform* transform) {
    if (!transform) return {};
    const Effect above = EffectAt(transform->Parent());
    const auto* group = FindEnabled<CanvasGroup>(transform->Owner());
    return group ? group->Combine(above) : above;
}

CanvasGroup::Effect CanvasGroup::Combine(Effect above) const {
    // Starts again from the defaults, so an alpha of 0.5 below another 0.5 gives 0.25, but stays
    // 0.5 when the parents are ignored.
    if (m_IgnoreParentGroups) above = {};
    return {above.alpha * m_Alpha, above.interactable && m_Interactable, above.blocksRaycasts && m_BlocksRaycasts};
}

void CanvasGroup::SetAlpha(float alpha) {
    // The comparison is false for NaN as well as for negatives, so both become 0.
    if (Assign(m_Alpha, alpha > 0 ? Clamp01(alpha) : 0) && IsActiveAndEnabled()) Canvas::InvalidateTree(GetTransform());
}

void CanvasGroup::SetInteractable(bool interactable) {
    if (Assign(m_Interactable, interactable)) AnnounceChange();
}

void CanvasGroup::SetIgnoreParentGroups(bool ignore) {
    if (Assign(m_IgnoreParentGroups, ignore)) AnnounceChange();
}

void CanvasGroup::AnnounceChange() {
    // Asks about the object, not this component: `OnDisable` comes here too, and those below must
    // still hear that the group has gone.
    if (!Owner().ActiveInHierarchy()) return;
    Canvas::InvalidateTree(GetTransform());
    Broadcast(Owner(), &UiComponent::OnCanvasGroupChanged, true);
}

}  // namespace noxa
