#pragma once

#include <string>

#include "engine/gui/events/handlers.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "framework/lua/cached_lua_function.h"

namespace noxa {

class Image;
class RectTransform;

/// Tells the scripts' `SkillButtonPanel` of its press and its release.
class SkillButtonController final : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    static void Describe(TypeBuilder<SkillButtonController>& type);

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;

    int buttonIndex = 0;
    KeyCode key = KeyCode::None;  ///< Held for the scripts.
};

/// The stick that aims a skill. The scripts show it when a skill button is pressed; it takes over a finger that
/// enters it and drags nothing else, so it gets that finger's release in place of the button, and then hides itself.
/// Lengths are world units in the plane of its canvas.
class NewSkillJoyStickController final : public Component,
                                         public PointerDownHandler,
                                         public DragHandler,
                                         public PointerUpHandler,
                                         public PointerEnterHandler {
public:
    static void Describe(TypeBuilder<NewSkillJoyStickController>& type);

    void OnPointerDown(PointerEventData&) override {}
    void OnDrag(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnPointerEnter(PointerEventData& event) override;

    /// Its z is that of the interface's plane.
    Vector3 GetPosByScreenPos(const RectTransform& rect, Vector2 screenPoint) const;

    Ref<RectTransform> joystick;  ///< The knob.
    Ref<RectTransform> joystickBase;
    float radius = 1.5f;
    float moveLimit = 0.5f;  ///< Aiming starts this far from the centre.
    bool isMoved = false;
    /// Gets the direction, and the distance as a share of `radius`.
    std::string OnMoveFuncStr = "SkillButtonPanel.OnJoyMove";

private:
    Vector3 m_Center;
    CachedLuaFunction m_OnEnter{"SkillButtonPanel.OnPointerEnter"};
    CachedLuaFunction m_OnFirstDrag{"SkillButtonPanel.OnDrag"};
    CachedLuaFunction m_OnMove{OnMoveFuncStr};
    CachedLuaFunction m_OnButtonUp{"SkillButtonPanel.OnButtonUp"};
    CachedLuaFunction m_OnPointerUp{"SkillButtonPanel.OnPointerUp"};
};

/// The area in which a release cancels the skill; the scripts tint the aim marker while the finger is over it.
class CancelSkillController final : public Component, public PointerEnterHandler, public PointerExitHandler {
public:
    static void Describe(TypeBuilder<CancelSkillController>& type);

    void OnPointerEnter(PointerEventData& event) override;
    void OnPointerExit(PointerEventData& event) override;

    int enterCount = 0;

private:
    CachedLuaFunction m_OnEnter{"SkillButtonPanel.SetSelectDirRedColor"};
    CachedLuaFunction m_OnExit{"SkillButtonPanel.SetSelectDirWhiteColor"};
};

/// The cooldown sweep of a skill button. It runs faster in slow motion, and ends at once while time stands still.
class CDShowController final : public Component {
public:
    static void Describe(TypeBuilder<CDShowController>& type);

    void SetCD(float cdTime, float cdTotalTime);
    /// Ends the cooldown.
    void RefreshCD();

    float _cdTime = 0;  ///< What is left.
    float _cdTotalTime = 0;
    Ref<Image> _cdImage;     ///< By default that of its own object.
    Ref<SceneObject> needHide;  ///< Hidden once the cooldown is over.

private:
    void Update() override;
    void ShowFill();
};

}  // namespace noxa
