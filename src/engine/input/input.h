#pragma once

#include <span>
#include <string_view>

#include "engine/input/input_event.h"

namespace noxa {

struct Touch {
    static void Describe(TypeBuilder<Touch>& type);

    bool IsOver() const { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
    Vector2 deltaPosition;  ///< Since the last frame.
};

/// One step of typing: a text, or else a press or a repeat of a key.
struct Keystroke {
    std::string text;
    KeyCode key = KeyCode::None;
    bool shift = false;
    bool control = false;
};

struct Gyroscope {
    static void Describe(TypeBuilder<Gyroscope>& type);

    /// The setting "DeviceGyroscope", or whether a rotation has been reported.
    static bool IsSupported();
    static bool Enabled();
    static void SetEnabled(bool enabled);
    /// Radians a second about each axis; zero while it is off.
    static Vector3 RotationRate();
};

/// The state of mouse, fingers and keys in this frame. Positions are pixels from the bottom left.
///
/// The window, a replay file and tests all feed it through `Post`. No press is ever lost: a release that comes in the
/// frame of its press waits for the next one. On a mobile platform the left mouse button is finger 0, and the first
/// finger down is the left mouse button too.
class Input {
public:
    static void Describe(TypeBuilder<Input>& type);

    /// Queues an event for the next input phase.
    static void Post(InputEvent event);

    /// Held; pressed in this frame; released in this frame. False for a code that is no key.
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    /// What was typed in this frame, in order.
    static std::span<const Keystroke> Keystrokes();

    /// The same for the buttons 0 (left), 1 (right) and 2 (middle).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 MousePosition();
    /// Whether a position has ever been reported.
    static bool MousePresent();
    /// The wheel's notches in this frame.
    static Vector2 MouseScrollDelta();
    /// "Mouse X" and "Mouse Y" are a tenth of this frame's movement in pixels, and "Mouse ScrollWheel" is its notches.
    /// "Horizontal" and "Vertical" are -1, 0 or 1 by the arrows and W, A, S, D. Throws `Error` for any other name.
    static float GetAxis(std::string_view name);

    /// The fingers that are down or were lifted in this frame, the oldest first.
    static std::span<const Touch> Touches();
    static int TouchCount() { return static_cast<int>(Touches().size()); }
    /// Throws `Error` for a bad index.
    static Touch GetTouch(int index);
};

}  // namespace noxa
