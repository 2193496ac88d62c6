#pragma once

#include "engine/gui/events/handlers.h"

namespace noxa {

/// Passes its pointer events on to every other object under the pointer, each alone, so that stacked controls all get
/// them, and get them once.
class PassButtonEvent final : public Component,
                              public PointerDownHandler,
                              public DragHandler,
                              public EndDragHandler,
                              public PointerUpHandler,
                              public PointerClickHandler {
public:
    static void Describe(TypeBuilder<PassButtonEvent>&) {}

    void OnPointerDown(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnPointerClick(PointerEventData& event) override;
};

}  // namespace noxa
