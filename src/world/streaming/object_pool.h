/*
 * Keeps released elements on a stack and hands out the latest one first, creating an element only
 * when the stack is empty. Either action may be empty and is then skipped.
 */
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/log.h"

namespace noxa {

/// A stack of free elements. Unlike `Pool` it forgives a repeated release.
template <class T>
class DS_ObjectPool {
public:
    using Action = std::function<void(T&)>;

    DS_ObjectPool(Action onGet, Action onRelease) : m_OnGet(std::move(onGet)), m_OnRelease(std::move(onRelease)) {}

    std::shared_ptr<T> Get() {
        if (m_Free.empty()) m_Free.push_back(std::make_shared<T>());
        auto element = std::move(m_Free.back());
        m_Free.pop_back();
        if (m_OnGet) m_OnGet(*element);
        return element;
    }

    // The repeated release is caught by comparing with the top of the stack, before `onRelease`
    // could run a second time on that element.
    void Release(std::shared_ptr<T> element) {
        if (!m_Free.empty() && m_Free.back() == element) {
            return Log::Error("Internal error. Trying to destroy object that is already released to pool.");
        }
        if (m_OnRelease) m_OnRelease(*element);
        m_Free.push_back(std::move(element));
    }

private:
    Action m_OnGet;
    Action m_OnRelease;
    std::vector<std::shared_ptr<T>> m_Free;
};

}  // namespace noxa
