/*
 * Reads a replay's text into a list of entries sorted by frame, and later plays that list against
 * the running program. `Replay::Parse` gives each line to a `LineParser`, which appends one or
 * more entries and, if a place depends on the screen or on an element, ties them to one shared
 * `Line`. `Replay::Play` works on its own copy of the entries: it handles frame 1 at once and then
 * goes on from a handler of the `Present` phase. `PutInPlace` fills in positions just before an
 * event is posted, and the result kept in the `Line` serves the line's later events.
 */
#include "engine/input/replay.h"

#include <map>

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/scene/application.h"

namespace noxa {

namespace {

// Both limits keep frame sums within an `int`: the latest entry possible is the release of a drag,
// at 100,000,000 + 10,000 + 1.
constexpr int kLastFrame = 100'000'000;
constexpr int kLongestDrag = 10'000;

/// Turns one line, "FRAME action arguments", into events.
class LineParser {
public:
    // Holds a view of the line and a reference to the list, so both must outlive the parser. The
    // line must come trimmed, because `Word` would read a leading blank as an empty word.
    LineParser(std::string_view line, std::vector<Replay::Entry>& entries) : m_Rest(line), m_Entries(entries) {}

    void Parse() {
        // Entries before this index belong to earlier lines and must not be tied to this one's
        // places.
        const size_t first = m_Entries.size();
        m_Frame = Integer(1, kLastFrame);
        ParseAction(Word());
        // Each action takes just the words it needs, so whatever is left is an error.
        if (!m_Rest.empty()) throw Error(Format("\"{0}\" is one argument too many", Word()));
        TieToPlaces(first);
    }

private:
    // An action's arguments are read before its `Add` runs. So for "down" and "up",
    // `PlaceAndButton` has already appended the move when the button event is appended.
    void ParseAction(std::string_view action) {
        if (action == "move") return Add(MouseMoveEvent{Point()});
        if (action == "down" || action == "up") return Add(MouseButtonEvent{PlaceAndButton(), action == "down"});
        if (action == "click") return Click();
        if (action == "drag") return Drag();
        if (action == "wheel") return Add(WheelEvent{{0, Number()}});
        if (action == "finger") return Finger();
        if (action == "keydown" || action == "keyup") return Add(KeyEvent{Key(), action == "keydown"});
        if (action == "key") return TapKey();
        // Takes the rest of the line whole, blanks inside it included, and leaves `m_Rest` empty
        // so that `Parse` finds nothing in excess. Without arguments the text is empty, which is
        // no error.
        if (action == "text") return Add(TextEvent{std::string(std::exchange(m_Rest, {}))});
        // Braces evaluate their elements from left to right, so the numbers are read as x, y, z.
        if (action == "gyro") return Add(GyroscopeEvent{Vector3{Number(), Number(), Number()}});
        if (action == "lowmemory") return m_Entries.push_back({m_Frame, Replay::LowMemory{}});
        if (action == "turn") return Turn();
        if (action == "wait") return Wait();
        if (action == "quit") return m_Entries.push_back({m_Frame, Replay::Quit{}});
        throw Error(Format("\"{0}\" is not an action", action));
    }

    // "10 click 50 60" moves and presses in frame 10 and releases in frame 11.
    void Click() {
        const MouseButton button = PlaceAndButton();
        Add(MouseButtonEvent{button, true});
        Add(MouseButtonEvent{button, false}, 1);
    }

    // "10 drag 0 0 100 0 4" moves to the start and presses in frame 10, moves to x = 25, 50, 75
    // and 100 in frames 11 to 14, and releases in frame 15.
    void Drag() {
        const Vector2 from = Point();
        const Vector2 to = Point();
        const int frames = Integer(1, kLongestDrag);
        const MouseButton button = Button();
        Add(MouseMoveEvent{from});
        Add(MouseButtonEvent{button, true});
        for (int step = 1; step <= frames; ++step) {
            const float along = float(step) / frames;
            // `along` goes with the event because the position computed here counts only if both
            // ends are pixels; otherwise `PutInPlace` interpolates again between the found places.
            Add(MouseMoveEvent{Lerp(from, to, along)}, step, along);
        }
        Add(MouseButtonEvent{button, false}, frames + 1);
    }

    void Turn() {
        using enum ScreenOrientation;
        m_Entries.push_back({m_Frame, Replay::Turn{OneOf<ScreenOrientation>({{"Portrait", Portrait},
                                                                             {"PortraitUpsideDown", PortraitUpsideDown},
                                                                             {"LandscapeLeft", LandscapeLeft},
                                                                             {"LandscapeRight", LandscapeRight}})}});
    }

    // Everything after "@" is the path. A colon is not split off here as it is in `Point`.
    void Wait() {
        const std::string_view word = Word();
        if (!word.starts_with('@') || word.size() == 1) throw Error("\"wait\" needs \"@\" and the path of an element");
        m_Entries.push_back({m_Frame, Replay::Wait{std::string(word.substr(1))}});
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

    // Appends a move to the place, so that the pointer is there before the button changes.
    MouseButton PlaceAndButton() {
        Add(MouseMoveEvent{Point()});
        return Button();
    }

    // The button may be left out, which means the left one. That works only as the last argument,
    // since an empty rest is the sign of it.
    MouseButton Button() {
        using enum MouseButton;
        return m_Rest.empty() ? Left : OneOf<MouseButton>({{"left", Left}, {"right", Right}, {"middle", Middle}});
    }

    // Names match exactly, case included.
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

    /// Pixels, "X% Y%" or "@path". The pixels of places that have to be found stand for their order in the line.
    Vector2 Point() {
        using enum Replay::Place::Kind;
        // Each place is recorded in `m_Places`, plain pixels too: in "drag 10 10 50% 50% 5" the
        // second place has to be found, and then the first must be in the list as the other end.
        Replay::Place place;
        if (m_Rest.starts_with('@')) {
            const std::string_view word = Word().substr(1);
            // The first colon ends the path. Without one, `substr` takes the whole word and the
            // point stays at the element's centre.
            const size_t colon = word.find(':');
            place.element = word.substr(0, colon);
            if (place.element.empty()) throw Error("\"@\" needs the path of an element");
            place.kinds = {Element, Element};
            place.value = {0.5f, 0.5f};
            if (colon != std::string_view::npos) {
                const std::vector<std::string> within = text::Split(word.substr(colon + 1), ',');
                for (int axis = 0; axis < 2; ++axis) {
                    // The count is checked before indexing, so one fraction or three end in the
                    // same error as a bad number.
                    const auto number = within.size() == 2 ? text::ParseFloat(within[axis]) : std::nullopt;
                    if (!number || !std::isfinite(*number)) {
                        throw Error(Format("\"{0}\" is not two fractions of the element", word.substr(colon + 1)));
                    }
                    place.value[axis] = *number;
                }
            }
        } else {
            for (int axis = 0; axis < 2; ++axis) {
                std::string_view word = Word();
                // Each axis decides for itself, so "50% 20" mixes a fraction with pixels.
                if (word.ends_with('%')) {
                    word.remove_suffix(1);
                    place.kinds[axis] = Fraction;
                }
                const auto number = text::ParseFloat(word);
                if (!number || !std::isfinite(*number)) throw Error(Format("\"{0}\" is not a number", word));
                // "50%" is stored as 0.5.
                place.value[axis] = place.kinds[axis] == Fraction ? *number / 100 : *number;
            }
            if (place.kinds == std::array{Pixels, Pixels}) {
                m_Places.push_back(place);
                return place.value;
            }
        }
        // One such place is enough to have the whole line resolved at play time. The zero position
        // returned is a placeholder that `PutInPlace` overwrites.
        m_Found = true;
        m_Places.push_back(std::move(place));
        return {};
    }
    float Number() {
        const std::string_view word = Word();
        if (const auto number = text::ParseFloat(word); number && std::isfinite(*number)) return *number;
        throw Error(Format("\"{0}\" is not a number", word));
    }

    // Both bounds are allowed values.
    int Integer(int low, int high) {
        const std::string_view word = Word();
        if (const auto number = text::ParseInt(word); number && *number >= low && *number <= high) return *number;
        throw Error(Format("\"{0}\" is not a whole number from {1} to {2}", word, low, high));
    }

    // Cuts the next word off `m_Rest` and trims what follows, so `m_Rest` is either empty or
    // starts with a word. For the last word `find_first_of` gives `npos`, and `substr` takes all.
    std::string_view Word() {
        if (m_Rest.empty()) throw Error("an argument is missing");
        const std::string_view word = m_Rest.substr(0, m_Rest.find_first_of(" \t"));
        m_Rest = text::Trim(m_Rest.substr(word.size()));
        return word;
    }

    /// The events of a line with places to find are tied to the line once it is whole.
    void Add(InputEvent event, int framesLater = 0, float along = 0) {
        m_Entries.push_back({m_Frame + framesLater, std::move(event), nullptr, along});
    }

    // All entries of the line share one `Line`, so they are placed or skipped together. A line of
    // plain pixels keeps a null `line`, and its events already hold their positions.
    void TieToPlaces(size_t firstEntry) {
        if (!m_Found) return;
        auto line = std::make_shared<Replay::Line>(Replay::Line{std::move(m_Places), std::nullopt});
        for (size_t i = firstEntry; i < m_Entries.size(); ++i) m_Entries[i].line = line;
    }

    std::string_view m_Rest;
    std::vector<Replay::Entry>& m_Entries;
    std::vector<Replay::Place> m_Places;
    bool m_Found = false;  // Some place of the line is found at play time.
    int m_Frame = 0;
};

/// The screen's pixels of a line's places, or an empty list when an element is not there.
std::vector<Vector2> FindPlaces(const Replay::Line& line, const Replay::ElementLocator& locateElement) {
    using enum Replay::Place::Kind;
    std::vector<Vector2> found;
    for (const Replay::Place& place : line.places) {
        if (place.kinds[0] == Element) {
            // Calling an empty `std::function` throws, so a missing locator counts as an element
            // that is not there.
            const std::optional<Vector2> point =
                locateElement ? locateElement(place.element, place.value) : std::nullopt;
            if (!point) return {};
            found.push_back(*point);
            continue;
        }
        Vector2 pixels = place.value;
        for (int axis = 0; axis < 2; ++axis) {
            // Uses the screen's size at play time: "50% 25%" on 800 by 600 gives 400, 150. A pixel
            // axis stays as it is.
            if (place.kinds[axis] == Fraction) pixels[axis] *= axis == 0 ? Screen::Width() : Screen::Height();
        }
        found.push_back(pixels);
    }
    return found;
}

/// Gives a positioned event the place that its line found; false when the line is skipped.
bool PutInPlace(InputEvent& event, const Replay::Entry& entry, const Replay::ElementLocator& locateElement) {
    if (!entry.line) return true;
    Replay::Line& line = *entry.line;
    // The line's first event decides for the rest. An empty result is kept as well, so an element
    // that appears halfway through a drag does not bring in moves or a release without their
    // press.
    if (!line.found) line.found = FindPlaces(line, locateElement);
    if (line.found->empty()) return false;
    // With one place, front and back are the same and `along` makes no difference. In a drag it
    // runs from 0 at the press to 1 at the last move.
    const Vector2 position = Lerp(line.found->front(), line.found->back(), entry.along);
    std::visit(
        [&](auto& positioned) {
            if constexpr (requires { positioned.position; }) positioned.position = position;
        },
        event);
    return true;
}

}  // namespace

Replay Replay::Parse(std::string_view text, std::string_view source) {
    Replay replay;
    int number = 0;
    for (const std::string& whole : text::Lines(text)) {
        // Blank lines and comments count too, so that the number in an error matches the text.
        ++number;
        const std::string_view line = text::Trim(whole);
        if (line.empty() || line.starts_with('#')) continue;
        try {
            LineParser(line, replay.m_Entries).Parse();
        } catch (const Error& error) {
            throw Error(Format("{0}, line {1}: {2}", source, number, error.what()));
        }
    }
    // Lines may be written in any order, but `Play` stops at the first entry of a later frame and
    // so needs them sorted. The sort must be stable: a move and its press share a frame, and the
    // move has to stay first.
    std::ranges::stable_sort(replay.m_Entries, {}, &Entry::frame);
    return replay;
}

void Replay::Play(ElementLocator locateElement) const {
    // Each frame's events are posted at the end of the frame before, so they are there whenever the input phase runs.
    // The lines are copied, so that a replay played twice finds its places anew.
    std::vector<Entry> entries = m_Entries;
    // Maps each original `Line` to its copy, so that entries that shared one still do.
    std::map<const Line*, std::shared_ptr<Line>> copies;
    for (Entry& entry : entries) {
        if (!entry.line) continue;
        auto& copy = copies[entry.line.get()];
        if (!copy) copy = std::make_shared<Line>(Line{entry.line->places, std::nullopt});
        entry.line = copy;
    }
    // A wait holds the replay's own count of frames, so the lines after it keep their distances from it.
    auto postNextFrame = [entries = std::move(entries), locateElement = std::move(locateElement), next = size_t{0},
                          framesBefore = Time::FrameCount(), framesHeld = 0,
                          waiting = static_cast<const Entry*>(nullptr)]() mutable {
        // If `Play` is called at frame count 40, the call made at once gives frame 1 and the call
        // at count 41 gives 2. After three held frames, count 50 gives 50 - 40 + 1 - 3 = 8.
        const int frame = Time::FrameCount() - framesBefore + 1 - framesHeld;
        for (; next < entries.size() && entries[next].frame <= frame; ++next) {
            Entry& entry = entries[next];
            if (auto* event = std::get_if<InputEvent>(&entry.event)) {
                if (PutInPlace(*event, entry, locateElement)) Input::Post(*event);
            } else if (const auto* turn = std::get_if<Turn>(&entry.event)) {
                Screen::SetOrientation(turn->orientation);
            } else if (const auto* wait = std::get_if<Wait>(&entry.event)) {
                if (!locateElement || !locateElement(wait->element, {0.5f, 0.5f})) {
                    // Said once, so that a replay that waits for good shows where.
                    if (std::exchange(waiting, &entry) != &entry) Log::Info("The replay waits for @{0}", wait->element);
                    // Cancels the step that the frame count takes before the next call, so `frame`
                    // stays the same. `next` is not advanced either, so the same wait is tried
                    // again and the entries behind it stay back, even those of its own frame.
                    ++framesHeld;
                    return;
                }
            } else if (std::holds_alternative<Quit>(entry.event)) {
                Application::Quit();
            } else {
                Application::LowMemory().Fire();
            }
        }
    };
    // Must run before the move: it handles frame 1 now, and the handler then takes over the
    // advanced `next` and any wait in progress.
    postNextFrame();
    Application::On(Phase::Present).Connect(std::move(postNextFrame));
}

}  // namespace noxa
