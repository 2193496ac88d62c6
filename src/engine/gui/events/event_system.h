#pragma once

#include "engine/gui/events/pointer_event_data.h"

namespace noxa {

struct Touch;

/// Turns the frame's input into pointer events for the interface, before the updates. A scene needs one; of several,
/// the one that was enabled first works. Pointers hit the canvases that have a `GraphicRaycaster`.
///
/// Lifting a pointer gives drop, end of drag, release and click, in this order.
class EventSystem final : public Component {
public:
    static void Describe(TypeBuilder<EventSystem>& type);

    /// Null if none is enabled.
    static EventSystem* Current();
    /// The current one; without any, it makes one that outlives scenes and gives way to every later one.
    static EventSystem& Ensure();

    /// Everything under a screen point, the topmost first.
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);

    /// Whether a finger or the mouse is over the interface. A finger still counts in the frame in which it is lifted,
    /// and on a mobile platform the mouse's id stands for the first finger.
    bool IsPointerOverObject(int pointerId = PointerEventData::kMouseId) const;

    /// The object that gets the keyboard. A press on anything else clears it.
    SceneObject* Selected() const { return m_Selected.Get(); }
    void SetSelected(Ref<SceneObject> object);

    /// How many pixels a pressed pointer moves before it drags.
    int pixelDragThreshold = 10;

private:
    using Pointer = std::shared_ptr<PointerEventData>;

    void OnEnable() override;
    void OnDisable() override;

    void DropPointers();
    void Process();
    void ProcessTouch(const Touch& touch);
    void ProcessMouse();
    void ProcessWheel();
    PointerEventData* Find(int pointerId) const;
    Pointer FindOrAdd(int pointerId, Vector2 position);
    void Press(PointerEventData& pointer);
    void Drag(PointerEventData& pointer) const;

    std::vector<Pointer> m_Pointers;
    Ref<SceneObject> m_Selected;
    bool m_GivesWay = false;
    bool m_Processing = false;
};

}  // namespace noxa
