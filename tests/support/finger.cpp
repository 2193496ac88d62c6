/*
 * Plays a user's pointer and keyboard by posting events to Input and stepping the engine, so that
 * each posted state is handled in a frame of its own. Press, MoveTo and Release share the last
 * position, and Click and Drag are put together from them.
 */
#include "support/finger.h"

#include "engine/gui/canvas/canvas.h"
#include "engine/gui/events/event_system.h"
#include "engine/gui/rect_mapping.h"

namespace noxa::test {

Vector2 ScreenCenterOf(const SceneObject& object) {
    const Transform& transform = object.GetTransform();
    const RectTransform* rect = RectTransform::Of(&transform);
    const Canvas* canvas = Canvas::Above(&transform);
    // An object without a RectTransform is aimed at by its own origin.
    const Vector3 center = transform.TransformPoint({rect ? rect->GetRect().Center() : Vector2(), 0});
    return RectMapping::WorldToScreenPoint(canvas ? canvas->EventCamera() : nullptr, center);
}

void Finger::Press(Vector2 point) {
    EventSystem::Ensure();
    m_Position = point;
    if (m_FingerId) {
        Input::Post(FingerEvent{*m_FingerId, TouchPhase::Began, point});
    } else {
        // The button event carries no position, so the move has to come first.
        Input::Post(MouseMoveEvent{point});
        Input::Post(MouseButtonEvent{MouseButton::Left, true});
    }
    m_Engine.Step();
}

void Finger::MoveTo(Vector2 point, int frames) {
    EventSystem::Ensure();
    const Vector2 start = m_Position;
    for (int step = 1; step <= frames; ++step) {
        // From 0 to 100 in 5 frames this gives 20, 40, 60, 80 and 100. The cast avoids integer
        // division, which would give 0 until the last step.
        m_Position = Lerp(start, point, float(step) / frames);
        Input::Post(m_FingerId ? InputEvent(FingerEvent{*m_FingerId, TouchPhase::Moved, m_Position})
                               : MouseMoveEvent{m_Position});
        m_Engine.Step();
    }
}

void Finger::Release() {
    // A lifted finger ends at the last position that Press or MoveTo stored.
    Input::Post(m_FingerId ? InputEvent(FingerEvent{*m_FingerId, TouchPhase::Ended, m_Position})
                           : MouseButtonEvent{MouseButton::Left, false});
    m_Engine.Step();
}

void Finger::Click(Vector2 point) {
    Press(point);
    Release();
}

void Finger::Click(const SceneObject& object) {
    m_Engine.Step();
    Click(ScreenCenterOf(object));
}

void Finger::Drag(Vector2 from, Vector2 to, int frames) {
    m_Engine.Step();
    Press(from);
    MoveTo(to, frames);
    Release();
}

void Finger::Type(std::string text) {
    Input::Post(TextEvent{std::move(text)});
    m_Engine.Step();
}

void Finger::Tap(KeyCode key, KeyCode modifier) {
    // The key goes down in one frame and up in the next, with the modifier posted first both
    // times.
    for (const bool down : {true, false}) {
        if (modifier != KeyCode::None) Input::Post(KeyEvent{modifier, down});
        Input::Post(KeyEvent{key, down});
        m_Engine.Step();
    }
}

}  // namespace noxa::test
