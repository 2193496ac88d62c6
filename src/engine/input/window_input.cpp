/*
 * Translates the window's SDL events into the engine's input events and posts them to `Input`.
 * `ListenToWindowInput` obtains the `WindowInput` service, whose constructor connects `Translate`
 * to the screen's window events; from there each kind of event goes to its own helper. Positions
 * are turned over on the way, because SDL counts y from the top and `Input` gets it from the
 * bottom. Only fingers need state: a table that gives them small ids.
 */
#include "engine/input/window_input.h"

#include <SDL2/SDL.h>

#include "engine/core/service.h"
#include "engine/gfx/device/screen.h"
#include "engine/input/input.h"

namespace noxa {

namespace {

// Keys without a counterpart give `None`, which `PressKey` drops.
KeyCode KeyOf(SDL_Keycode key) {
    using enum KeyCode;
    const auto after = [](KeyCode first, int steps) { return KeyCode{static_cast<int>(first) + steps}; };
    // Printable SDL key codes are their ASCII characters, and the number is taken over as it is:
    // `SDLK_a`, 97, becomes `KeyCode` 97.
    if (key >= 0 && key < 128) return KeyCode{key};
    // Codes in these runs are consecutive on both sides, so F3 is `F1` plus 2. On the keypad SDL
    // puts 0 after 9, so it has a case of its own below.
    if (key >= SDLK_F1 && key <= SDLK_F12) return after(F1, key - SDLK_F1);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return after(Keypad1, key - SDLK_KP_1);
    switch (key) {
        case SDLK_KP_0: return Keypad0;
        case SDLK_KP_ENTER: return KeypadEnter;
        case SDLK_UP: return UpArrow;
        case SDLK_DOWN: return DownArrow;
        case SDLK_RIGHT: return RightArrow;
        case SDLK_LEFT: return LeftArrow;
        case SDLK_INSERT: return Insert;
        case SDLK_HOME: return Home;
        case SDLK_END: return End;
        case SDLK_PAGEUP: return PageUp;
        case SDLK_PAGEDOWN: return PageDown;
        case SDLK_RSHIFT: return RightShift;
        case SDLK_LSHIFT: return LeftShift;
        case SDLK_RCTRL: return RightControl;
        case SDLK_LCTRL: return LeftControl;
        case SDLK_RALT: return RightAlt;
        case SDLK_LALT: return LeftAlt;
        // Android's back button acts as Escape.
        case SDLK_AC_BACK: return Escape;
        default: return None;
    }
}

class WindowInput {
public:
    WindowInput() {
        // `Input` lets mouse and fingers stand in for each other itself.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        // The handler captures `this`, so the object must live as long as the connection.
        Screen::WindowEvents().Connect([this](const SDL_Event& event) { Translate(event); });
    }

private:
    void Translate(const SDL_Event& event) {
        switch (event.type) {
            case SDL_MOUSEMOTION: return MoveMouse(event.motion.x, event.motion.y);
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: return PressMouse(event.button);
            case SDL_MOUSEWHEEL: return Input::Post(WheelEvent{{event.wheel.x, event.wheel.y}});
            case SDL_FINGERDOWN: return MoveFinger(event.tfinger, TouchPhase::Began);
            case SDL_FINGERMOTION: return MoveFinger(event.tfinger, TouchPhase::Moved);
            case SDL_FINGERUP: return MoveFinger(event.tfinger, TouchPhase::Ended);
            case SDL_KEYDOWN:
            case SDL_KEYUP: return PressKey(event.key);
            case SDL_TEXTINPUT: return Input::Post(TextEvent{event.text.text});
        }
    }

    // With a height of 600, SDL's row 0 becomes 599 and row 599 becomes 0.
    static void MoveMouse(int x, int yFromTop) { Input::Post(MouseMoveEvent{{x, Screen::Height() - 1 - yFromTop}}); }

    static void PressMouse(const SDL_MouseButtonEvent& event) {
        using enum MouseButton;
        // SDL numbers left, middle and right 1 to 3; side buttons come after and are ignored.
        if (event.button > SDL_BUTTON_RIGHT) return;
        const MouseButton button = event.button == SDL_BUTTON_LEFT    ? Left
                                   : event.button == SDL_BUTTON_RIGHT ? Right
                                                                      : Middle;
        // The move goes first, so that the press happens where SDL reports it.
        MoveMouse(event.x, event.y);
        Input::Post(MouseButtonEvent{button, event.type == SDL_MOUSEBUTTONDOWN});
    }

    static void PressKey(const SDL_KeyboardEvent& event) {
        const KeyCode key = KeyOf(event.keysym.sym);
        if (key != KeyCode::None) Input::Post(KeyEvent{key, event.type == SDL_KEYDOWN});
    }

    /// The system's finger ids only grow; ours are the lowest that are free.
    void MoveFinger(const SDL_TouchFingerEvent& event, TouchPhase phase) {
        auto slot = std::ranges::find(m_Fingers, std::optional(event.fingerId));
        // Only a new touch may take a free slot. If system fingers 7 and 8 hold slots 0 and 1 and
        // 7 lifts, the next finger gets id 0.
        if (slot == m_Fingers.end() && phase == TouchPhase::Began)
            slot = std::ranges::find(m_Fingers, false, &Slot::has_value);
        // Reached by a finger beyond the ten slots, whose later motion and release are then
        // ignored too.
        if (slot == m_Fingers.end()) return;
        *slot = phase == TouchPhase::Ended ? Slot() : event.fingerId;
        // The id is the slot's index, so it still holds for the `Ended` event although the slot
        // has just been freed.
        const int id = static_cast<int>(slot - m_Fingers.begin());
        // SDL gives fingers as fractions of the window: 0.25, 0.25 on 1280 by 720 becomes 320,
        // 540.
        Input::Post(FingerEvent{id, phase, Vector2(event.x, 1 - event.y) * Screen::Size()});
    }

    using Slot = std::optional<SDL_FingerID>;
    std::array<Slot, 10> m_Fingers;
};

}  // namespace

void ListenToWindowInput() {
    Service<WindowInput>();
}

}  // namespace noxa
