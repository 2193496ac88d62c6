#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/error.h"

namespace noxa {

/// Keeps released objects for reuse. Not thread-safe.
template <class T>
class Pool {
public:
    /// `onRelease` resets an object as it comes back.
    explicit Pool(std::function<void(T&)> onRelease = {}) : m_OnRelease(std::move(onRelease)) {}

    /// The pool of the type that everybody on this thread shares.
    static Pool& Shared() {
        thread_local Pool pool;
        return pool;
    }

    std::shared_ptr<T> Get() {
        if (m_Free.empty()) return std::make_shared<T>();
        auto object = std::move(m_Free.back());
        m_Free.pop_back();
        return object;
    }

    /// Throws if the object is already in the pool.
    void Release(std::shared_ptr<T> object) {
        if (object.use_count() > 1 && std::ranges::find(m_Free, object) != m_Free.end()) {
            throw Error("The object has already been released to its pool");
        }
        if (m_OnRelease) m_OnRelease(*object);
        m_Free.push_back(std::move(object));
    }

    void Clear() { m_Free.clear(); }

private:
    std::function<void(T&)> m_OnRelease;
    std::vector<std::shared_ptr<T>> m_Free;
};

/// A working list that borrows its storage from earlier ones, so a steady frame allocates nothing. Safe to nest.
template <class T>
class ScratchList : public std::vector<T> {
public:
    ScratchList() {
        if (Spare().empty()) return;
        this->swap(Spare().back());
        Spare().pop_back();
    }
    ~ScratchList() {
        this->clear();
        Spare().emplace_back().swap(*this);
    }
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;

private:
    static std::vector<std::vector<T>>& Spare() {
        thread_local std::vector<std::vector<T>> spare;
        return spare;
    }
};

}  // namespace noxa
