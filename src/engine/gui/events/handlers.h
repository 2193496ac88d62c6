#pragma once

#include "engine/gui/events/pointer_event_data.h"

namespace noxa {

// A component hears of an event by deriving from its interface, publicly. The event goes to the nearest object, from
// the one that was hit upwards, with an enabled component that implements it, and to all such components of that
// object. Enter and exit go to the object and to each of its ancestors.

class PointerEnterHandler {
public:
    virtual void OnPointerEnter(PointerEventData& event) = 0;

protected:
    ~PointerEnterHandler() = default;
};

class PointerExitHandler {
public:
    virtual void OnPointerExit(PointerEventData& event) = 0;

protected:
    ~PointerExitHandler() = default;
};

class PointerDownHandler {
public:
    virtual void OnPointerDown(PointerEventData& event) = 0;

protected:
    ~PointerDownHandler() = default;
};

/// Goes to the pressed object wherever the pointer is, and early if another object begins to be dragged.
class PointerUpHandler {
public:
    virtual void OnPointerUp(PointerEventData& event) = 0;

protected:
    ~PointerUpHandler() = default;
};

/// Follows the release.
class PointerClickHandler {
public:
    virtual void OnPointerClick(PointerEventData& event) = 0;

protected:
    ~PointerClickHandler() = default;
};

/// Tells the drag target of the press, before any movement.
class PotentialDragHandler {
public:
    virtual void OnPotentialDrag(PointerEventData& event) = 0;

protected:
    ~PotentialDragHandler() = default;
};

class BeginDragHandler {
public:
    virtual void OnBeginDrag(PointerEventData& event) = 0;

protected:
    ~BeginDragHandler() = default;
};

/// This one makes an object a drag target; the other drag events go only to that.
class DragHandler {
public:
    virtual void OnDrag(PointerEventData& event) = 0;

protected:
    ~DragHandler() = default;
};

/// Comes before the release.
class EndDragHandler {
public:
    virtual void OnEndDrag(PointerEventData& event) = 0;

protected:
    ~EndDragHandler() = default;
};

/// Goes to what lies under the pointer when a drag ends, before the end of the drag.
class DropHandler {
public:
    virtual void OnDrop(PointerEventData& event) = 0;

protected:
    ~DropHandler() = default;
};

/// The mouse wheel.
class ScrollHandler {
public:
    virtual void OnScroll(PointerEventData& event) = 0;

protected:
    ~ScrollHandler() = default;
};

/// The object became the event system's selected one, or ceased to be.
class SelectHandler {
public:
    virtual void OnSelect() = 0;
    virtual void OnDeselect() = 0;

protected:
    ~SelectHandler() = default;
};

}  // namespace noxa
