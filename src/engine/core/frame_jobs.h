#pragma once

#include <cstddef>
#include <type_traits>

namespace noxa {

/// Runs a batch of independent jobs, such as one for each figure of a frame, on a few worker threads kept for it, the
/// calling thread among them, and returns once every job has ended.
///
/// Unlike `ParallelFor` it allocates nothing once its workers have started, so a steady frame may use it. The jobs of
/// a batch may run in any order and on any of the threads: each must leave alone what another one writes, so that the
/// outcome is the one that a single thread would reach. A job's exception is logged and the others run. A batch that
/// is started while another one runs (from a job, or from a second thread) runs on its caller's thread alone.
class FrameJobs {
public:
    template <class Body>
    requires std::is_invocable_v<const Body&, size_t>
    static void Run(size_t count, const Body& body) {
        Run(
            count, [](const void* context, size_t job) { (*static_cast<const Body*>(context))(job); }, &body);
    }

    /// Says that a batch will follow soon, so that the helpers are awake and watching for it by then; they go back to
    /// sleep before long if none comes. A helper that has just ended a batch watches for the next one for as long.
    static void Expect();

    /// How many threads help the caller with a batch; 0 on a machine of one processor.
    static int Helpers();

private:
    using Call = void (*)(const void* context, size_t job);
    static void Run(size_t count, Call call, const void* context);
};

}  // namespace noxa
