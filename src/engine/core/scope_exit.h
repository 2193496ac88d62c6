#pragma once

#include <utility>

namespace noxa {

/// Runs an action when its scope ends, however it ends.
template <class Action>
class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(Action action) : m_Action(std::move(action)) {}
    ~ScopeExit() { m_Action(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    Action m_Action;
};

}  // namespace noxa
