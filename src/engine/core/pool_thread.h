#pragma once

namespace noxa::detail {

/// Whether the calling thread is one of the pool's.
inline thread_local bool onPoolThread = false;

}  // namespace noxa::detail
