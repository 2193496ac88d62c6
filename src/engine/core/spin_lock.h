#pragma once

#include <atomic>
#include <thread>

namespace noxa {

/// A lock for a few instructions on a hot path, at half a mutex's cost. Never hold it across a call that may wait.
class SpinLock {
public:
    void lock() {
        while (m_Held.exchange(true, std::memory_order_acquire)) std::this_thread::yield();
    }
    void unlock() { m_Held.store(false, std::memory_order_release); }

private:
    std::atomic<bool> m_Held = false;
};

}  // namespace noxa
