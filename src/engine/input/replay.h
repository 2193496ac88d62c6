#pragma once

#include <string_view>
#include <variant>
#include <vector>

#include "engine/input/input_event.h"

namespace noxa {

/// Input events from a text, each with the frame in which it happens; docs/input.md gives the format.
class Replay {
public:
    /// Throws `Error` with `source` and the number of the first bad line.
    static Replay Parse(std::string_view text, std::string_view source);

    /// Posts the events as their frames come; the next frame is frame 1.
    void Play() const;

    /// What the platform says when memory runs short (`Application::LowMemory`).
    struct LowMemory {};

    struct Entry {
        int frame = 0;
        std::variant<InputEvent, LowMemory> event;
    };

private:
    std::vector<Entry> m_Entries;  // In order of frames.
};

}  // namespace noxa
