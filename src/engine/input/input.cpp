/*
 * Turns queued device events into the mouse, key and touch state of one frame. Input::Post only
 * appends to a queue; when Phase::Input runs, InputState first rolls its state over to the new
 * frame and then applies events from the front until one is refused or none is left. The static
 * getters of Input and Gyroscope read that one shared state, so their answers hold still between
 * input phases. On a mobile platform the mouse also feeds the touches, and a finger also feeds the
 * mouse.
 */
#include "engine/input/input.h"

#include <bitset>
#include <deque>

#include "engine/core/format.h"
#include "engine/core/service.h"
#include "engine/os/environment.h"
#include "engine/os/settings.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/application.h"

namespace noxa {

namespace {

constexpr int kMouseFinger = 0;
constexpr float kAxisPerPixel = 0.1f;

/// Keys or buttons, in this frame and the one before.
template <int Count>
class Switches {
public:
    // Has to run before the frame's events are applied. A key held for three frames then reads as
    // Pressed in the first alone.
    void BeginFrame() { m_Before = m_Held; }
    void Set(int index, bool held) {
        if (Exists(index)) m_Held[index] = held;
    }
    bool Held(int index) const { return Exists(index) && m_Held[index]; }
    // Compares only the two ends of a frame: a press and a release within one would cancel out and
    // go unseen, which is why Apply refuses the second.
    bool Changed(int index) const { return Exists(index) && m_Held[index] != m_Before[index]; }
    bool Pressed(int index) const { return Changed(index) && Held(index); }
    bool Released(int index) const { return Changed(index) && !Held(index); }

private:
    // The bitset does not check its index, so each access by a code from outside passes here
    // first. With a Count of 3, only 0, 1 and 2 exist.
    static bool Exists(int index) { return index >= 0 && index < Count; }

    std::bitset<Count> m_Held;
    std::bitset<Count> m_Before;
};

/// Applies queued events in order. One that would hide an earlier change of the same frame is refused, and waits with
/// all behind it.
class InputState {
public:
    InputState() {
        // The callback holds this, so the object must stay where it is.
        Application::On(Phase::Input).Connect([this] { BeginFrame(); });
    }

    // Events refused in one frame stay here in their order and are tried again in the next.
    std::deque<InputEvent> queue;
    Switches<kKeyCodeLimit> keys;
    Switches<3> buttons;
    std::vector<Keystroke> keystrokes;
    std::vector<Touch> touches;
    // Empty until the first position is reported, which MousePresent relies on.
    std::optional<Vector2> mouse;
    Vector2 mouseDelta;
    Vector2 wheel;
    // Not cleared at the start of a frame, so the last report stays in force.
    std::optional<Vector3> rotationRate;
    bool gyroscopeEnabled = false;

private:
    void BeginFrame() {
        // Once the former state equals the held one, nothing counts as changed, and an event
        // refused in the last frame can go through.
        keys.BeginFrame();
        buttons.BeginFrame();
        keystrokes.clear();
        mouseDelta = wheel = {};
        // Lifted fingers stay listed for the frame in which they ended. They must go before the
        // loop below, which would turn them back into Stationary ones.
        std::erase_if(touches, [](const Touch& touch) { return touch.IsOver(); });
        for (Touch& touch : touches) touch = {touch.fingerId, TouchPhase::Stationary, touch.position, {}};

        // Overload resolution picks the Apply for the event's type. An event leaves the queue only
        // after its Apply has answered true.
        const auto apply = [this](const auto& event) { return Apply(event); };
        while (!queue.empty() && std::visit(apply, queue.front())) queue.pop_front();
    }

    bool Apply(const MouseMoveEvent& event) {
        // An empty position equals no event's, so the first report always gets past this line.
        if (mouse == event.position) return true;
        // A press and a release are seen where they happened.
        if (buttons.Changed(0) || buttons.Changed(1) || buttons.Changed(2)) return false;
        if (m_MouseIsFinger && !ApplyToTouches({kMouseFinger, TouchPhase::Moved, event.position})) return false;
        // The first report has no earlier position to measure from and counts as no movement.
        // Several moves in a frame add up.
        mouseDelta += event.position - mouse.value_or(event.position);
        mouse = event.position;
        return true;
    }

    bool Apply(const MouseButtonEvent& event) {
        const int button = static_cast<int>(event.button);
        // A report of what is already so is used up without effect.
        if (buttons.Held(button) == event.down) return true;
        // Down, up and down again in one batch take three frames, one change in each.
        if (buttons.Changed(button)) return false;
        if (event.button == MouseButton::Left && Environment::Get().IsMobile()) {
            const TouchPhase phase = event.down ? TouchPhase::Began : TouchPhase::Ended;
            // The touches are asked before the button is set, so that a refused event leaves the
            // button as it was and can be applied whole later.
            if (!ApplyToTouches({kMouseFinger, phase, mouse.value_or(Vector2())})) return false;
            m_MouseIsFinger = event.down;
        }
        // The way to where a button went down is no part of the press.
        if (event.down) mouseDelta = {};
        buttons.Set(button, event.down);
        return true;
    }

    bool Apply(const FingerEvent& event) {
        if (!ApplyToTouches(event)) return false;
        // The list still holds fingers lifted in this frame, so a finger that lands beside one of
        // those does not take over the mouse.
        if (event.phase == TouchPhase::Began && touches.size() == 1 && Environment::Get().IsMobile()) {
            m_FingerAsMouse = event.fingerId;
        }
        if (m_FingerAsMouse == event.fingerId) {
            const Touch& touch = *FindTouch(event.fingerId);
            mouse = touch.position;
            // Assigned, not added: the touch has already summed its movement over the frame. A
            // finger that has just landed has a delta of zero, so the jump to its position does
            // not count as movement.
            mouseDelta = touch.deltaPosition;
            buttons.Set(0, !touch.IsOver());
            if (touch.IsOver()) m_FingerAsMouse.reset();
        }
        return true;
    }

    bool Apply(const KeyEvent& event) {
        const int key = static_cast<int>(event.key);
        // A repeat has the same state as the held key and passes even in the frame of the press;
        // only a real second change waits.
        if (keys.Held(key) != event.down && keys.Changed(key)) return false;
        // Set before the keystroke is made, so that a press of Shift itself is recorded with shift
        // true.
        keys.Set(key, event.down);
        if (event.down) {
            // The modifiers are read as of this point in the queue: a Shift pressed earlier in the
            // same frame counts, a later one does not.
            keystrokes.push_back(
                {.key = event.key,
                 .shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift),
                 .control = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl)});
        }
        return true;
    }

    bool Apply(const WheelEvent& event) {
        wheel += event.notches;
        return true;
    }

    bool Apply(const TextEvent& event) {
        keystrokes.push_back({.text = event.text});
        return true;
    }

    bool Apply(const GyroscopeEvent& event) {
        rotationRate = event.rotationRate;
        return true;
    }

    // Answers false if the event must wait for the next frame. The caller must then leave its own
    // state alone too.
    bool ApplyToTouches(const FingerEvent& event) {
        Touch* touch = FindTouch(event.fingerId);
        if (!touch) {
            // A move or an end of an unknown finger is dropped, yet answers true so that it does
            // not block the queue.
            if (event.phase == TouchPhase::Began) touches.push_back({event.fingerId, event.phase, event.position, {}});
            return true;
        }
        // Began and the end of a touch must each be seen for a whole frame. A finger that lands
        // again under the same id waits until its old entry is erased.
        if (touch->phase == TouchPhase::Began || touch->IsOver()) return false;
        if (event.position != touch->position) touch->phase = TouchPhase::Moved;
        // Comes after the test for movement, so that a finger that moves as it lifts reads as
        // Ended.
        if (event.phase == TouchPhase::Ended || event.phase == TouchPhase::Canceled) touch->phase = event.phase;
        // Moves from 10 to 14 and on to 17 in one frame give 7.
        touch->deltaPosition += event.position - touch->position;
        touch->position = event.position;
        return true;
    }

    Touch* FindTouch(int fingerId) {
        const auto found = std::ranges::find(touches, fingerId, &Touch::fingerId);
        return found == touches.end() ? nullptr : &*found;
    }

    // True from the left button's press to its release on a mobile platform; moves in between drag
    // the finger as well.
    bool m_MouseIsFinger = false;
    // The finger that acts as the left button, until it is lifted. Other fingers leave the mouse
    // alone.
    std::optional<int> m_FingerAsMouse;
};

InputState& State() {
    return Service<InputState>();
}

float EitherKey(KeyCode first, KeyCode second) {
    return Input::GetKey(first) || Input::GetKey(second) ? 1 : 0;
}

}  // namespace

void Describe(TypeBuilder<MouseButton>& type) {
    using enum MouseButton;
    type.Constant("Left", Left).Constant("Right", Right).Constant("Middle", Middle);
}

void Describe(TypeBuilder<TouchPhase>& type) {
    using enum TouchPhase;
    type.Constant("Began", Began)
        .Constant("Moved", Moved)
        .Constant("Stationary", Stationary)
        .Constant("Ended", Ended)
        .Constant("Canceled", Canceled);
}

void Touch::Describe(TypeBuilder<Touch>& type) {
    type.Field("fingerId", &Touch::fingerId, Scripted)
        .Field("phase", &Touch::phase, Scripted)
        .Field("position", &Touch::position, Scripted)
        .Field("deltaPosition", &Touch::deltaPosition, Scripted);
}

void Gyroscope::Describe(TypeBuilder<Gyroscope>& type) {
    type.StaticProperty("isSupported", &IsSupported, Scripted)
        .StaticProperty("enabled", &Enabled, &SetEnabled, Scripted)
        .StaticProperty("rotationRate", &RotationRate, Scripted);
}

bool Gyroscope::IsSupported() {
    // Tests whether a rate was reported, not its size: a report of zero counts.
    return State().rotationRate || Settings::Flag("DeviceGyroscope", false);
}

bool Gyroscope::Enabled() {
    return State().gyroscopeEnabled;
}

void Gyroscope::SetEnabled(bool enabled) {
    State().gyroscopeEnabled = enabled;
}

Vector3 Gyroscope::RotationRate() {
    // Reports are stored even while it is off, so switching it on gives the latest rate at once.
    return Enabled() ? State().rotationRate.value_or(Vector3()) : Vector3();
}

// Touches are described through GetTouch and touchCount; Post, Keystrokes and MousePresent are
// left out.
void Input::Describe(TypeBuilder<Input>& type) {
    type.Static("GetKey", &GetKey, Scripted)
        .Static("GetKeyDown", &GetKeyDown, Scripted)
        .Static("GetKeyUp", &GetKeyUp, Scripted)
        .Static("GetMouseButton", &GetMouseButton, Scripted)
        .Static("GetMouseButtonDown", &GetMouseButtonDown, Scripted)
        .Static("GetMouseButtonUp", &GetMouseButtonUp, Scripted)
        .Static("GetAxis", &GetAxis, Scripted)
        .Static("GetTouch", &GetTouch, Scripted)
        .StaticProperty("mousePosition", &MousePosition, Scripted)
        .StaticProperty("mouseScrollDelta", &MouseScrollDelta, Scripted)
        .StaticProperty("touchCount", &TouchCount, Scripted);
}

void Input::Post(InputEvent event) {
    State().queue.push_back(std::move(event));
}

bool Input::GetKey(KeyCode key) {
    return State().keys.Held(static_cast<int>(key));
}

bool Input::GetKeyDown(KeyCode key) {
    return State().keys.Pressed(static_cast<int>(key));
}

bool Input::GetKeyUp(KeyCode key) {
    return State().keys.Released(static_cast<int>(key));
}

std::span<const Keystroke> Input::Keystrokes() {
    // The span looks into the live list, which the next input phase clears; copy what must last
    // longer.
    return State().keystrokes;
}

bool Input::GetMouseButton(int button) {
    return State().buttons.Held(button);
}

bool Input::GetMouseButtonDown(int button) {
    return State().buttons.Pressed(button);
}

bool Input::GetMouseButtonUp(int button) {
    return State().buttons.Released(button);
}

Vector2 Input::MousePosition() {
    return State().mouse.value_or(Vector2());
}

bool Input::MousePresent() {
    return State().mouse.has_value();
}

Vector2 Input::MouseScrollDelta() {
    return State().wheel;
}

float Input::GetAxis(std::string_view name) {
    using enum KeyCode;
    // A movement of 30 pixels gives 3.
    if (name == "Mouse X") return State().mouseDelta.x * kAxisPerPixel;
    if (name == "Mouse Y") return State().mouseDelta.y * kAxisPerPixel;
    if (name == "Mouse ScrollWheel") return State().wheel.y;
    // D and A together give 1 - 1 = 0, while D with the right arrow is still 1.
    if (name == "Horizontal") return EitherKey(D, RightArrow) - EitherKey(A, LeftArrow);
    if (name == "Vertical") return EitherKey(W, UpArrow) - EitherKey(S, DownArrow);
    throw Error(Format("There is no input axis \"{0}\"", name));
}

std::span<const Touch> Input::Touches() {
    return State().touches;
}

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= TouchCount()) throw Error(Format("There is no touch {0}", index));
    return Touches()[index];
}

}  // namespace noxa
