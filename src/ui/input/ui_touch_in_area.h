#pragma once

#include "engine/gui/events/handlers.h"
#include "engine/gui/ui_component.h"
#include "framework/seams/interface_links.h"

namespace noxa {

/// Raises `OnTouchInArea` for each press and each release that happens over its object.
class UITouchInArea final : public UiComponent,
                            public TouchInAreaEvents,
                            public PointerEnterHandler,
                            public PointerExitHandler,
                            public PointerDownHandler,
                            public PointerUpHandler {
public:
    static void Describe(TypeBuilder<UITouchInArea>& type);

    /// Removes the listeners. Only scripts call it.
    void OnDestory() { OnTouchInArea.DisconnectAll(); }

    void OnPointerEnter(PointerEventData&) override { isInArea = true; }
    void OnPointerExit(PointerEventData&) override { isInArea = false; }
    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;

private:
    bool isInArea = false;
};

}  // namespace noxa
