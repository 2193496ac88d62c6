/*
 * Registers the pointer event methods of a component type for scripts, choosing them at compile
 * time by the handler interfaces that it derives from.
 */
#pragma once

#include "engine/gui/events/handlers.h"

namespace noxa {

/// Lets scripts call every pointer handler that a component implements.
template <class T>
void DescribePointerHandlers(TypeBuilder<T>& type) {
    using std::derived_from;
    // The check has to be `if constexpr`: the discarded branch is not instantiated, so a type
    // without the method still compiles. Interfaces inherited through a base class count too, as
    // long as the inheritance is public and unambiguous.
    if constexpr (derived_from<T, PointerEnterHandler>) type.Method("OnPointerEnter", &T::OnPointerEnter, Scripted);
    if constexpr (derived_from<T, PointerExitHandler>) type.Method("OnPointerExit", &T::OnPointerExit, Scripted);
    if constexpr (derived_from<T, PointerDownHandler>) type.Method("OnPointerDown", &T::OnPointerDown, Scripted);
    if constexpr (derived_from<T, PointerUpHandler>) type.Method("OnPointerUp", &T::OnPointerUp, Scripted);
    if constexpr (derived_from<T, PointerClickHandler>) type.Method("OnPointerClick", &T::OnPointerClick, Scripted);
    if constexpr (derived_from<T, BeginDragHandler>) type.Method("OnBeginDrag", &T::OnBeginDrag, Scripted);
    if constexpr (derived_from<T, DragHandler>) type.Method("OnDrag", &T::OnDrag, Scripted);
    if constexpr (derived_from<T, EndDragHandler>) type.Method("OnEndDrag", &T::OnEndDrag, Scripted);
    if constexpr (derived_from<T, DropHandler>) type.Method("OnDrop", &T::OnDrop, Scripted);
}

}  // namespace noxa
