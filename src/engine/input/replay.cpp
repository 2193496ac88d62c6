#include "engine/input/replay.h"

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/text.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/scene/application.h"

namespace noxa {

namespace {

constexpr int kLastFrame = 100'000'000;
constexpr int kLongestDrag = 10'000;

/// Turns one line, "FRAME action arguments", into events.
class LineParser {
public:
    LineParser(std::string_view line, std::vector<Replay::Entry>& entries) : m_Rest(line), m_Entries(entries) {}

    void Parse() {
        m_Frame = Integer(1, kLastFrame);
        ParseAction(Word());
        if (!m_Rest.empty()) throw Error(Format("\"{0}\" is one argument too many", Word()));
    }

private:
    void ParseAction(std::string_view action) {
        if (action == "move") return Add(MouseMoveEvent{Point()});
        if (action == "down" || action == "up") return Add(MouseButtonEvent{PlaceAndButton(), action == "down"});
        if (action == "click") return Click();
        if (action == "drag") return Drag();
        if (action == "wheel") return Add(WheelEvent{{0, Number()}});
        if (action == "finger") return Finger();
        if (action == "keydown" || action == "keyup") return Add(KeyEvent{Key(), action == "keydown"});
        if (action == "key") return TapKey();
        if (action == "text") return Add(TextEvent{std::string(std::exchange(m_Rest, {}))});
        if (action == "gyro") return Add(GyroscopeEvent{Vector3{Number(), Number(), Number()}});
        if (action == "lowmemory") return m_Entries.push_back({m_Frame, Replay::LowMemory{}});
        throw Error(Format("\"{0}\" is not an action", action));
    }

    void Click() {
        const MouseButton button = PlaceAndButton();
        Add(MouseButtonEvent{button, true});
        Add(MouseButtonEvent{button, false}, 1);
    }

    void Drag() {
        const Vector2 from = Point();
        const Vector2 to = Point();
        const int frames = Integer(1, kLongestDrag);
        const MouseButton button = Button();
        Add(MouseMoveEvent{from});
        Add(MouseButtonEvent{button, true});
        for (int step = 1; step <= frames; ++step) Add(MouseMoveEvent{Lerp(from, to, float(step) / frames)}, step);
        Add(MouseButtonEvent{button, false}, frames + 1);
    }

    void Finger() {
        using enum TouchPhase;
        const int id = Integer(0, 1000);
        const TouchPhase phase =
            OneOf<TouchPhase>({{"down", Began}, {"move", Moved}, {"up", Ended}, {"cancel", Canceled}});
        Add(FingerEvent{id, phase, Point()});
    }

    void TapKey() {
        const KeyCode key = Key();
        Add(KeyEvent{key, true});
        Add(KeyEvent{key, false}, 1);
    }

    MouseButton PlaceAndButton() {
        Add(MouseMoveEvent{Point()});
        return Button();
    }

    MouseButton Button() {
        using enum MouseButton;
        return m_Rest.empty() ? Left : OneOf<MouseButton>({{"left", Left}, {"right", Right}, {"middle", Middle}});
    }

    template <class T>
    T OneOf(std::initializer_list<std::pair<std::string_view, T>> choices) {
        const std::string_view word = Word();
        for (const auto& [name, value] : choices) {
            if (name == word) return value;
        }
        throw Error(Format("\"{0}\" does not belong here", word));
    }

    KeyCode Key() {
        const std::string_view word = Word();
        if (const auto key = KeyNamed(word)) return *key;
        throw Error(Format("\"{0}\" is not a key", word));
    }

    Vector2 Point() { return Vector2{Number(), Number()}; }

    float Number() {
        const std::string_view word = Word();
        if (const auto number = text::ParseFloat(word); number && std::isfinite(*number)) return *number;
        throw Error(Format("\"{0}\" is not a number", word));
    }

    int Integer(int low, int high) {
        const std::string_view word = Word();
        if (const auto number = text::ParseInt(word); number && *number >= low && *number <= high) return *number;
        throw Error(Format("\"{0}\" is not a whole number from {1} to {2}", word, low, high));
    }

    std::string_view Word() {
        if (m_Rest.empty()) throw Error("an argument is missing");
        const std::string_view word = m_Rest.substr(0, m_Rest.find_first_of(" \t"));
        m_Rest = text::Trim(m_Rest.substr(word.size()));
        return word;
    }

    void Add(InputEvent event, int framesLater = 0) { m_Entries.push_back({m_Frame + framesLater, std::move(event)}); }

    std::string_view m_Rest;
    std::vector<Replay::Entry>& m_Entries;
    int m_Frame = 0;
};

}  // namespace

Replay Replay::Parse(std::string_view text, std::string_view source) {
    Replay replay;
    int number = 0;
    for (const std::string& whole : text::Lines(text)) {
        ++number;
        const std::string_view line = text::Trim(whole);
        if (line.empty() || line.starts_with('#')) continue;
        try {
            LineParser(line, replay.m_Entries).Parse();
        } catch (const Error& error) {
            throw Error(Format("{0}, line {1}: {2}", source, number, error.what()));
        }
    }
    std::ranges::stable_sort(replay.m_Entries, {}, &Entry::frame);
    return replay;
}

void Replay::Play() const {
    // Each frame's events are posted at the end of the frame before, so they are there whenever the input phase runs.
    auto postNextFrame = [entries = m_Entries, next = size_t{0}, framesBefore = Time::FrameCount()]() mutable {
        const int frame = Time::FrameCount() - framesBefore + 1;
        for (; next < entries.size() && entries[next].frame <= frame; ++next) {
            if (const auto* event = std::get_if<InputEvent>(&entries[next].event)) {
                Input::Post(*event);
            } else {
                Application::LowMemory().Fire();
            }
        }
    };
    postNextFrame();
    Application::On(Phase::Present).Connect(std::move(postNextFrame));
}

}  // namespace noxa
