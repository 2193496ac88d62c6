#pragma once

#include "engine/core/task.h"

namespace noxa {

/// The time that cloning may take in one frame. It only ever refuses once an action has been reported, and the
/// loader reports none, so every clone is made in the frame in which its template is ready.
class GP_Performance {
public:
    static Task<> InitializeAsync();
    /// Starts the frame's slice. With `AutoCaculateTimeSlice` it grows while frames are fast and shrinks while they
    /// are slow.
    static void Update();

    /// Whether there is time for another action in this frame.
    static bool CheckTimeSlice();
    static void DoRealAction();
};

}  // namespace noxa
