#pragma once

#include <string>

#include "engine/input/input.h"
#include "support/test_engine.h"

namespace noxa::test {

/// Where the middle of an interface object shows on the screen.
Vector2 ScreenCenterOf(const SceneObject& object);

/// Operates the interface from outside, through `Input` and the event system. Each action steps at least one frame.
///
/// By default it is the left mouse button, which a mobile platform takes for finger 0. It makes an event system if
/// there is none; the canvas needs its `GraphicRaycaster`.
class Finger {
public:
    explicit Finger(TestEngine& engine, std::optional<int> fingerId = {}) : m_Engine(engine), m_FingerId(fingerId) {}

    void Press(Vector2 point);
    /// In equal steps, one a frame.
    void MoveTo(Vector2 point, int frames = 1);
    void Release();

    void Click(Vector2 point);
    /// These first step a frame, so that what was just made has been laid out.
    void Click(const SceneObject& object);
    void Click(const Component& component) { Click(component.Owner()); }
    void Drag(Vector2 from, Vector2 to, int frames = 5);

    void Type(std::string text);
    /// Presses and releases a key, with another held if that is given.
    void Tap(KeyCode key, KeyCode modifier = KeyCode::None);

private:
    TestEngine& m_Engine;
    std::optional<int> m_FingerId;
    Vector2 m_Position;
};

}  // namespace noxa::test
