#pragma once

#include <algorithm>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/spin_lock.h"

namespace noxa {

/// A queue of fixed capacity for any number of producers and consumers. `T` is a handle whose default means "none".
template <class T>
class RingBuffer {
public:
    explicit RingBuffer(size_t capacity) : m_Slots(capacity) {}

    /// A full ring drops the value.
    void Enqueue(T value) {
        const std::scoped_lock lock(m_Lock);
        if (m_Count == m_Slots.size()) return;
        m_Slots[Wrap(m_Front + m_Count++)] = std::move(value);
    }

    /// None if the ring is empty.
    T Dequeue() {
        const std::scoped_lock lock(m_Lock);
        if (m_Count == 0) return T();
        --m_Count;
        return std::exchange(m_Slots[std::exchange(m_Front, Wrap(m_Front + 1))], T());
    }

    /// Stores `make(0)`, `make(1)` and so on, as many of `count` as there is room for, at once. Answers how many.
    /// `make` may take a second argument, true for the last value stored.
    template <class Make>
    size_t EnqueueEach(size_t count, Make&& make) {
        const std::scoped_lock lock(m_Lock);
        count = std::min(count, m_Slots.size() - m_Count);
        for (size_t i = 0; i < count; ++i) {
            if constexpr (std::is_invocable_v<Make&, size_t, bool>) {
                m_Slots[Wrap(m_Front + m_Count++)] = make(i, i + 1 == count);
            } else {
                m_Slots[Wrap(m_Front + m_Count++)] = make(i);
            }
        }
        return count;
    }

    size_t Count() const {
        const std::scoped_lock lock(m_Lock);
        return m_Count;
    }

private:
    size_t Wrap(size_t slot) const { return slot < m_Slots.size() ? slot : slot - m_Slots.size(); }

    mutable SpinLock m_Lock;
    std::vector<T> m_Slots;
    size_t m_Front = 0;
    size_t m_Count = 0;
};

}  // namespace noxa
