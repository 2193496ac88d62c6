#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/gfx/device/screen.h"
#include "engine/input/input_event.h"

namespace noxa {

/// Input events from a text, each with the frame in which it happens; docs/input.md gives the format.
///
/// A place is given in pixels, in fractions of the screen ("50% 25%") or by the interface element under it
/// ("@MainPanel/Bag" for its centre, "@Journal/Story:0.9,0.2" for a point at those fractions of its rectangle from
/// its bottom left), so that one replay plays on screens of any shape. Places are found in the frame in which the
/// line's first event is posted, and a line whose element is not on the screen then is skipped whole. A "wait" for an
/// element holds the replay until it is there, so that what follows a load begins when the load is done, however
/// long it took.
class Replay {
public:
    /// The point of an active element at fractions `within` its rectangle, on the screen, by its path
    /// (`SceneObject::Find`); none if it is not there.
    using ElementLocator = std::function<std::optional<Vector2>(std::string_view path, Vector2 within)>;

    /// Throws `Error` with `source` and the number of the first bad line.
    static Replay Parse(std::string_view text, std::string_view source);

    /// Posts the events as their frames come; the next frame is frame 1. Without a locator, a wait holds for good and a
    /// line that names an element is skipped.
    void Play(ElementLocator locateElement = {}) const;

    /// What the platform says when memory runs short (`Application::LowMemory`).
    struct LowMemory {};
    /// The phone turns to another orientation (`Screen::SetOrientation`).
    struct Turn {
        ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    };
    /// The replay holds, and the frames of the lines after it wait as long, until the element is on the screen.
    struct Wait {
        std::string element;
    };
    /// The run ends normally (`Application::Quit`).
    struct Quit {};

    /// Where a line points: pixels, fractions of the screen's sides or an element's centre.
    struct Place {
        enum class Kind { Pixels, Fraction, Element };
        std::array<Kind, 2> kinds{Kind::Pixels, Kind::Pixels};  // Per axis; both `Element` for an element.
        Vector2 value;  // Pixels, fractions of the screen, or fractions of the element's rectangle.
        std::string element;
    };
    /// The places of one line, found once for all of its events.
    struct Line {
        std::vector<Place> places;
        std::optional<std::vector<Vector2>> found;  // Set when the first event is posted; empty when not found.
    };

    struct Entry {
        int frame = 0;
        std::variant<InputEvent, LowMemory, Turn, Wait, Quit> event;
        /// The events of a line that has places: a position is `along` the way from its first place to its last.
        std::shared_ptr<Line> line;
        float along = 0;
    };

private:
    std::vector<Entry> m_Entries;  // In order of frames.
};

}  // namespace noxa
