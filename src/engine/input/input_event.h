#pragma once

#include <string>
#include <variant>

#include "engine/input/key_code.h"
#include "engine/math/vector.h"

namespace noxa {

enum class MouseButton { Left, Right, Middle };
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
void Describe(TypeBuilder<MouseButton>& type);
void Describe(TypeBuilder<TouchPhase>& type);

// What a device reports. Positions are pixels from the bottom left of the screen.

struct MouseMoveEvent {
    Vector2 position;
};
struct MouseButtonEvent {
    MouseButton button = MouseButton::Left;
    bool down = false;
};
struct WheelEvent {
    Vector2 notches;  ///< Up and to the right are positive.
};
struct FingerEvent {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
};
/// Another press of a key that is down is a repeat.
struct KeyEvent {
    KeyCode key = KeyCode::None;
    bool down = false;
};
struct TextEvent {
    std::string text;
};
/// The rate holds until the next report.
struct GyroscopeEvent {
    Vector3 rotationRate;
};

using InputEvent =
    std::variant<MouseMoveEvent, MouseButtonEvent, WheelEvent, FingerEvent, KeyEvent, TextEvent, GyroscopeEvent>;

}  // namespace noxa
