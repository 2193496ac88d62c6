#pragma once

#include "engine/gui/events/handlers.h"
#include "engine/reflect/event.h"
#include "engine/scene/component.h"

namespace noxa {

class SdfText;

/// With the link's id, its text and its index.
using LinkSelectionEvent = Event<std::string, std::string, int>;

/// Makes the "<link=id>" links of the `SdfText` on its object clickable. Any other click goes on to what lies under
/// the pointer.
class UISdfHyperlinkReceiver final : public Component,
                                     public PointerClickHandler,
                                     public PointerDownHandler,
                                     public PointerUpHandler {
public:
    static void Describe(TypeBuilder<UISdfHyperlinkReceiver>& type);

    /// Raises the event if content gave it a listener, and else calls the scripts' `HyperlinkManager.OnLinkClick`.
    void SendOnLinkSelection(const std::string& linkID, const std::string& linkText, int linkIndex) const;

    void OnPointerClick(PointerEventData& event) override;
    void OnPointerDown(PointerEventData&) override {}
    void OnPointerUp(PointerEventData&) override {}

    LinkSelectionEvent onLinkSelection;

private:
    void Start() override;
    int LinkAt(Vector2 screenPoint) const;
    void PassOn(PointerEventData& event) const;

    Ref<SdfText> m_TextComponent;
    Ref<Camera> m_Camera;
};

}  // namespace noxa
