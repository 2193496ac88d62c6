/*
 * Runs a drag whose icon comes from a script. OnBeginDrag asks the script for the icon's source,
 * MakeIcon builds or adopts the object, and PlaceIcon moves it for the first event and each later
 * one. m_DraggingPlane is the rectangle the icon lies on, and posDif the offset at which it is
 * held. OnEndDrag, OnDisable and OnDestroy all remove the icon through DestroyIcon.
 */
#include "ui/input/ui_drag_component.h"

#include "engine/gui/canvas/canvas.h"
#include "engine/gui/events/event_system.h"
#include "engine/gui/events/handler_methods.h"
#include "engine/gui/rect_mapping.h"
#include "ui/sprites/as_image.h"

namespace noxa {

void UIDragComponent::Describe(TypeBuilder<UIDragComponent>& type) {
    using Self = UIDragComponent;
    type.Field("dragOnSurfaces", &Self::dragOnSurfaces, Stored | Scripted)
        .Field("dragItemCenter", &Self::dragItemCenter, Stored | Scripted)
        .Field("dragType", &Self::dragType, Stored | Scripted)
        .Field("dragIndex", &Self::dragIndex, Stored | Scripted)
        .Field("keepSize", &Self::keepSize, Stored | Scripted)
        .Method("SetDragBeginCallback", &Self::SetDragBeginCallback, Scripted)
        .Method("SetDragEndCallback", &Self::SetDragEndCallback, Scripted)
        .Method("SetDragMoveCallback", &Self::SetDragMoveCallback, Scripted)
        .Method("SetDragEnterCallback", &Self::SetDragEnterCallback, Scripted)
        .Method("SetDragLeaveCallback", &Self::SetDragLeaveCallback, Scripted)
        .Method("SetDragCallBackParam", &Self::SetDragCallBackParam, Scripted)
        .Method("GetDragEndPos", &Self::GetDragEndPos, Scripted)
        .Method("OnDestroy", &Self::OnDestroy, Scripted);
    DescribePointerHandlers(type);
}

void UIDragComponent::OnBeginDrag(PointerEventData& event) {
    const Ref<Canvas> canvas = Owner().GetComponentInParent<Canvas>();
    if (!canvas) return;
    // Clears what an earlier drag may have left, so that neither its icon nor its offset carries
    // over.
    DestroyIcon();
    posDif = {};
    const Value source = dragBeginCallback(*this, dragCallBackParam);
    // The script has just run and may have destroyed the canvas or disabled this component, so
    // both are tested again before use.
    if (source.IsNil() || !canvas || !IsAlive() || !IsActiveAndEnabled()) return;

    MakeIcon(source, *canvas);
    m_DraggingPlane = dragOnSurfaces ? RectTransform::Of(&GetTransform()) : &canvas->GetRectTransform();
    // With dragOnSurfaces set, a source at screen (100, 50) taken at (110, 60) gives posDif (10,
    // 10). When the pointer is at (150, 80), OnDrag then aims the icon at (140, 70).
    if (!dragItemCenter && m_DraggingPlane) {
        posDif = event.position - RectMapping::WorldToScreenPoint(event.PressEventCamera(), m_DraggingPlane->Position());
    }
    PlaceIcon(event, event.position);
}

void UIDragComponent::MakeIcon(const Value& source, Canvas& canvas) {
    const ObjectRef* given = source.Peek<ObjectRef>();
    // An object that is not a SceneObject becomes null here, and is treated like a sprite source:
    // an image is made for it, but without a sprite id.
    m_DraggingIcon = given ? dynamic_cast<SceneObject*>(given->GetObject()) : nullptr;
    m_IconFollowsSprite = !m_DraggingIcon && !keepSize;
    if (m_DraggingIcon) {
        m_DraggingIcon->GetTransform().SetParent(&canvas.GetTransform(), false);
    } else {
        m_DraggingIcon = RectTransform::Create({}, &canvas.GetTransform()).Owner();
        auto& image = m_DraggingIcon->AddComponent<AS_Image>();
        // The icon moves with the pointer, so as a raycast target it could be hit in place of what
        // lies beneath it.
        image.SetRaycastTarget(false);
        if (const auto* spriteId = source.Peek<std::string>()) image.SetSpriteId(*spriteId);
    }
    m_DraggingIcon->SetName("DragIcon");
    if (const RectTransform* own = RectTransform::Of(&GetTransform()); own && keepSize) {
        m_DraggingIcon->GetOrAddComponent<RectTransform>().SetSizeDelta(own->GetRect().Size());
    }
}

void UIDragComponent::LateUpdate() {
    // The sprite may arrive at any time during the drag.
    auto* image = m_IconFollowsSprite && m_DraggingIcon ? m_DraggingIcon->GetComponent<AS_Image>() : nullptr;
    if (image) image->SetNativeSize();
}

void UIDragComponent::OnDrag(PointerEventData& event) {
    if (m_DraggingIcon) PlaceIcon(event, event.position - posDif);
}

void UIDragComponent::PlaceIcon(const PointerEventData& event, Vector2 screenPoint) {
    // Runs script code that may end the drag, which is why the icon is tested again below.
    dragMoveCallback(*this, dragCallBackParam);
    const Ref<RectTransform> surface = event.pointerEnter ? RectTransform::Of(&event.pointerEnter->GetTransform()) : nullptr;
    if (dragOnSurfaces && surface && surface != m_DraggingPlane) {
        // The leave call needs the old plane and so comes before the assignment. The enter call
        // comes after it, when the new plane is already in force.
        dragLeaveCallback(*this, m_DraggingPlane, dragCallBackParam);
        m_DraggingPlane = surface;
        dragEnterCallback(*this, surface, dragCallBackParam);
    }
    if (!m_DraggingIcon || !m_DraggingPlane) return;
    // When the screen point has no place on the plane, the icon stays where it was.
    if (const auto point = RectMapping::ScreenPointToWorld(*m_DraggingPlane, screenPoint, event.PressEventCamera())) {
        m_DraggingIcon->GetTransform().SetPosition(*point);
        m_DraggingIcon->GetTransform().SetRotation(m_DraggingPlane->Rotation());
    }
}

void UIDragComponent::OnEndDrag(PointerEventData& event) {
    // Read before the icon goes. A drag without an icon leaves the previous position in place.
    if (m_DraggingIcon) dragEndPos = m_DraggingIcon->GetTransform().Position();
    // Must come before the raycast, since an object supplied by the script may take hits itself
    // and would be found first.
    DestroyIcon();
    if (!dragEndCallback) return;
    const std::vector<RaycastResult> hits = EventSystem::RaycastAll(event.position - posDif);
    dragEndCallback(*this, hits.empty() ? nullptr : &hits.front().object->GetTransform(), dragCallBackParam);
}

void UIDragComponent::OnDestroy() {
    // Scripts can call this method too, so it must bear running twice; the second time it finds
    // everything empty.
    dragBeginCallback = dragMoveCallback = dragEnterCallback = dragLeaveCallback = dragEndCallback = nullptr;
    dragCallBackParam = {};
    DestroyIcon();
}

void UIDragComponent::DestroyIcon() {
    // The member is emptied first, so a further call made while the object is being taken down
    // finds null and returns.
    const Ref<SceneObject> icon = std::exchange(m_DraggingIcon, nullptr);
    if (!icon) return;
    icon->Destroy();
    // Until the end of the frame it would still take hits.
    icon->SetActive(false);
}

}  // namespace noxa
