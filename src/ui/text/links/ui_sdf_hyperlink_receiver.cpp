/*
 * Turns a click on a text into a link selection, or hands it to another object under the pointer.
 * Start finds the text and the camera that both hit tests use. Each click then goes through
 * LinkAt, whose index, or -1 for no link, decides between SendOnLinkSelection and PassOn.
 */
#include "ui/text/links/ui_sdf_hyperlink_receiver.h"

#include "engine/gfx/cameras/camera.h"
#include "engine/gui/canvas/canvas.h"
#include "engine/gui/events/dispatch.h"
#include "engine/gui/rect_mapping.h"
#include "engine/gui/text/world_sdf_text.h"
#include "framework/util/util.h"

namespace noxa {

void UISdfHyperlinkReceiver::Describe(TypeBuilder<UISdfHyperlinkReceiver>& type) {
    type.Field("m_OnLinkSelection", &UISdfHyperlinkReceiver::onLinkSelection, Stored);
}

void UISdfHyperlinkReceiver::Start() {
    m_TextComponent = Owner().GetComponent<SdfText>();
    if (!m_TextComponent || m_TextComponent.As<WorldSdfText>()) {
        m_Camera = Camera::Main();
    } else if (const Canvas* canvas = m_TextComponent->GetCanvas()) {
        m_Camera = canvas->EventCamera();
    }
}

void UISdfHyperlinkReceiver::OnPointerClick(PointerEventData& event) {
    const int index = LinkAt(event.position);
    // The index is also negative when there is no text, so the component is dereferenced below
    // only if LinkAt has found it.
    if (index < 0) return PassOn(event);
    // Held by value, so the id and text stay valid even if a listener changes the text and with it
    // the links.
    const TextLink link = m_TextComponent->Links()[index];
    SendOnLinkSelection(link.id, link.text, index);
}

int UISdfHyperlinkReceiver::LinkAt(Vector2 screenPoint) const {
    const SdfText* label = m_TextComponent.Get();
    if (!label || !RectMapping::ContainsScreenPoint(label->GetRectTransform(), screenPoint, m_Camera.Get())) return -1;
    return label->FindLink(screenPoint, m_Camera.Get());
}

void UISdfHyperlinkReceiver::PassOn(PointerEventData& event) const {
    for (const Ref<SceneObject>& object : event.hovered) {
        // Only upwards: two receivers would otherwise hand the click to each other for ever.
        if (!object || object->GetTransform().IsChildOf(GetTransform())) continue;
        // Takes an object only if FindHandler names that very object; one whose click another
        // object would handle is skipped.
        if (FindHandler<PointerClickHandler>(object.Get()) != object.Get()) continue;
        // The return ends the walk, so at most one object gets the click: the first in the order
        // of the hovered list that qualifies.
        return Deliver(object.Get(), &PointerClickHandler::OnPointerClick, event);
    }
}

void UISdfHyperlinkReceiver::SendOnLinkSelection(const std::string& linkID, const std::string& linkText,
                                                 int linkIndex) const {
    if (onLinkSelection.storedListeners.empty()) {
        Util::CallMethod("HyperlinkManager", "OnLinkClick", linkID, linkText);
    } else {
        onLinkSelection.Fire(linkID, linkText, linkIndex);
    }
}

}  // namespace noxa
