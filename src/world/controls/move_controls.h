#pragma once

#include "engine/gui/events/handlers.h"
#include "engine/scene/scene_object.h"

namespace noxa {

class Image;
class VirtualJoystick;

/// The listener that content binds to a joystick's and to buttons' events. It hands them to the scripts'
/// `JoyStickPanel` and `SkillButtonPanel`.
class JoyStickController final : public Component {
public:
    static void Describe(TypeBuilder<JoyStickController>& type);

    void OnMoveStart();
    void OnMove(Vector2 position);
    void OnMoveEnd();
    void OnRider();
    /// These call "SkillButtonPanel.<event>.<this object's name>".
    void OnButtonDown();
    void OnButtonPressed();
    void OnButtonUp();
};

/// A direction pad without a base: an arrow follows the finger, and the scripts hear its heading in degrees,
/// anticlockwise from the right, on each drag and in each frame. The heading averages the latest step with those
/// before it, also across drags.
class NewJoyStickController final : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    static void Describe(TypeBuilder<NewJoyStickController>& type);

    void OnBeginDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;

    Ref<SceneObject> dirObject;  ///< The arrow.

private:
    void Update() override;
    void ShowArrow(bool shown);
    void PlaceArrow(const PointerEventData& event) const;

    bool m_ArrowShown = false;
    Vector2 m_LastPoint;
    Vector2 m_LastDirection;
    float m_Heading = 0;
};

/// The mount button: a tap mounts, and a drag steers `moveStick`, which never hears of the press.
class RiderButton final : public Component,
                          public PointerClickHandler,
                          public PointerDownHandler,
                          public DragHandler,
                          public PointerUpHandler,
                          public EndDragHandler {
public:
    static void Describe(TypeBuilder<RiderButton>& type);

    void StartRider();

    void OnPointerClick(PointerEventData& event) override;
    void OnPointerDown(PointerEventData&) override { m_CanClick = true; }
    void OnDrag(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnEndDrag(PointerEventData&) override { m_CanClick = false; }

    Ref<VirtualJoystick> moveStick;
    Ref<JoyStickController> joyStick;
    Ref<Image> btnIcon;  ///< Hidden during a drag.

private:
    bool m_CanClick = true;
};

}  // namespace noxa
