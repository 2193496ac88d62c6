#pragma once

#include "engine/gui/events/handlers.h"
#include "engine/gui/ui_component.h"
#include "framework/seams/interface_links.h"

namespace noxa {

/// Tells a click from a long press, which begins after `delay` game seconds.
class UIItemEvent final : public UiComponent,
                          public ItemEvents,
                          public PointerDownHandler,
                          public PointerUpHandler,
                          public PointerClickHandler {
public:
    static void Describe(TypeBuilder<UIItemEvent>& type);

    /// Raises `onClick`.
    void Press() { onClick.Fire(); }

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnPointerClick(PointerEventData& event) override;

    float delay = 0.6f;

private:
    void Update() override;
    // The release does not reach a hidden object.
    void OnDisable() override { IsPointerDown = false; }

    float downTime = 0;
    bool bLongPress = false;
    bool IsPointerDown = false;
};

}  // namespace noxa
