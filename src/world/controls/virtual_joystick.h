#pragma once

#include <string>

#include "engine/gui/events/handlers.h"
#include "engine/math/color.h"
#include "engine/reflect/event.h"
#include "engine/scene/scene_object.h"

namespace noxa {

class Animator;
class Image;
class RectTransform;

/// What the layout tool stores with a joystick. The client lays nothing out, fades nothing and counts no taps.
struct JoystickToolSettings {
    enum class TapCountOption { NoCount, Accumulate, TouchRelease };
    enum class ScalingAxis { Width, Height };
    enum class Anchor { Left, Right };
    enum class JoystickTouchSize { Default, Medium, Large, Custom };

    ScalingAxis scalingAxis = ScalingAxis::Width;
    Anchor anchor = Anchor::Left;
    JoystickTouchSize joystickTouchSize = JoystickTouchSize::Default;
    float joystickSize = 1.75f;
    float radiusModifier = 4.5f;
    float customTouchSize_X = 50;
    float customTouchSize_Y = 75;
    bool useFade = false;
    float fadeUntouched = 1;
    float fadeTouched = 0.5f;
    float fadeInDuration = 1;
    float fadeOutDuration = 1;
    TapCountOption tapCountOption = TapCountOption::NoCount;
    float tapCountDuration = 0.5f;
    int targetTapCount = 2;
    Event<> tapCountEvent;
};

/// The on-screen stick. It stands on its touch area, and moves a knob within `radius` of a centre.
///
/// Positions and `radius` are world units in the plane of its canvas. Each drag reports the knob's position, and a
/// finger that has dragged goes on reporting its direction, as a unit vector, five times a second.
class VirtualJoystick final : public Component,
                              public JoystickToolSettings,
                              public PointerEnterHandler,
                              public PointerDownHandler,
                              public DragHandler,
                              public PointerUpHandler {
public:
    enum class Axis { Both, X, Y };
    enum class Boundary { Circular, Square };
    /// With either dead zone the output is -1, 0 or 1 on each axis.
    enum class DeadZoneOption { DoNotUse, OneValue, TwoValues };
    /// A dynamic one hides its frame while nobody touches it.
    enum class JoystickType { Static, Dynamic };

    static void Describe(TypeBuilder<VirtualJoystick>& type);

    /// These reach the joystick that was first initialised under a name. An unknown name is a warning.
    static Vector2 GetPosition(const std::string& name);
    static float GetDistance(const std::string& name);
    static bool GetJoystickState(const std::string& name);
    static void ResetJoystick(const std::string& name);
    static void UpdateHighlightColor(const std::string& name, Color color);
    static void UpdateTensionColors(const std::string& name, Color none, Color full);
    /// Only checks the name: the scene does the layout.
    static void UpdatePositioning(const std::string& name);

    /// Registers it and puts its images at rest. It works without this.
    void Intialize();

    void OnPointerEnter(PointerEventData&) override {}
    void OnPointerDown(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;

    /// In shares of `radius`.
    Vector2 JoystickPosition() const;
    float JoystickDistance() const;
    bool JoystickState() const { return m_Touched; }

    /// A press and a release that raise no event.
    void ResetJoystick();
    void UpdateHighlightColor(Color color);
    void UpdateTensionColors(Color none, Color full);
    Vector3 GetPosByScreenPos(const RectTransform& rect, Vector2 screenPoint) const;

    Ref<RectTransform> joystick;            ///< The knob.
    Ref<RectTransform> joystickSizeFolder;  ///< The frame that holds base and knob.
    Ref<RectTransform> joystickBase;
    Vector3 joystickCenter;
    float radius = 0.5f;
    Axis axis = Axis::Both;
    Boundary boundary = Boundary::Circular;
    DeadZoneOption deadZoneOption = DeadZoneOption::DoNotUse;
    float xDeadZone = 0.1f;
    float yDeadZone = 0.1f;

    /// With either, a press puts the frame, whose pivot is its lower left corner, under the finger.
    bool dynamicPositioning = false;
    bool touchPad = false;
    float _textureSize = 140;  ///< The frame's size in canvas units.
    bool draggable = false;    ///< The frame follows a finger that passes the rim.
    /// Where a frame that moves comes to rest, in per cent of the screen.
    float customSpacing_X = 179;
    float customSpacing_Y = 204;
    JoystickType _joystickType = JoystickType::Static;
    /// The screen points of the frame and the knob in `ResetJoystick`.
    Vector2 defaultPos;
    Vector2 _defaultTouchPos{284, 259};

    bool throwable = false;  ///< The knob springs back over `throwDuration`.
    float throwDuration = 0.5f;

    bool showHighlight = false;
    Color highlightColor = Color::white;
    Ref<Image> highlightBase, highlightJoystick;
    bool showTension = false;
    Color tensionColorNone = Color::white;
    Color tensionColorFull = Color::white;
    Ref<Image> tensionAccentUp, tensionAccentDown, tensionAccentLeft, tensionAccentRight;

    bool useAnimation = false;  ///< The animator's flag `animationID` is set while it is touched.
    Ref<Animator> joystickAnimator;
    int animationID = 0;

    std::string joystickName;
    bool exposeValues = false;  ///< The two values below follow the output.
    float horizontalValue = 0;
    float verticalValue = 0;

    Event<> onMoveStart;
    Event<Vector2> onMove;
    Event<> onMoveEnd;

private:
    void Update() override;

    void Press(Vector2 framePoint, Vector2 knobPoint);
    void Release();
    void MoveFrameUnder(Vector2 screenPoint);
    void UpdateKnob(Vector2 screenPoint, bool pressed);
    void DragFrame(Vector2 screenPoint);
    /// `start` is a parameter: as a constant local it did not survive the first wait when built by g++ 12.
    Routine SpringBack(Vector3 start);

    Vector2 AlongAllowedAxes(Vector2 offset) const;
    Vector2 Deflection() const;
    void PlaceKnob(Vector3 position);
    void ShowTension(Vector2 deflection) const;
    void ShowFrame(bool shown) const;
    void SetTouched(bool touched);
    void Expose(Vector2 output);

    bool m_Touched = false;
    bool m_IsDrag = false;
    float m_LastReportTime = 0;
    Routine m_Throw;
};

/// Marks a canvas that holds an initialised joystick.
class VirtualJoystickUpdater final : public Component {};

void Describe(TypeBuilder<VirtualJoystick::Axis>& type);
void Describe(TypeBuilder<VirtualJoystick::Boundary>& type);
void Describe(TypeBuilder<VirtualJoystick::DeadZoneOption>& type);
void Describe(TypeBuilder<VirtualJoystick::JoystickType>& type);

}  // namespace noxa
