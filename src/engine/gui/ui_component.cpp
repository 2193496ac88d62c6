/*
 * Finds or adds a component's rectangle, asks for layout and delivers notices to components.
 */
#include "engine/gui/ui_component.h"

#include "engine/core/log.h"
#include "engine/core/pool.h"
#include "engine/gui/layout/layout.h"

namespace noxa {

void UiComponent::Describe(TypeBuilder<UiComponent>& type) {
    type.Property("rectTransform", &UiComponent::GetRectTransform, Scripted);
}

RectTransform& UiComponent::GetRectTransform() const {
    RectTransform* rect = RectTransform::Of(&GetTransform());
    // Of gives null for a plain transform, so even this const getter can add a component to the
    // object.
    return rect ? *rect : Owner().AddComponent<RectTransform>();
}

void UiComponent::MarkLayout() {
    if (Owner().ActiveInHierarchy()) Layout::MarkForRebuild(GetRectTransform());
}

void UiComponent::Broadcast(const SceneObject& object, void (UiComponent::*notice)(), bool descendantsToo) {
    ScratchList<UiComponent*> listeners;
    if (descendantsToo) {
        object.CollectInChildren<UiComponent>(listeners, Inactive::Skip);
    } else {
        object.Collect<UiComponent>(listeners);
    }
    // A notice may destroy or deactivate a later listener, so each is checked just before its own
    // call.
    for (UiComponent* listener : listeners) {
        if (listener->IsAlive() && listener->Owner().ActiveInHierarchy()) RunLogged([&] { (listener->*notice)(); });
    }
}

}  // namespace noxa
