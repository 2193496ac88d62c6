#pragma once

#include <span>
#include <vector>

#include "engine/core/service.h"

namespace noxa {

/// The enabled components of a kind that a scene has few of, in the order in which they were enabled. Each adds
/// itself in `OnEnable` and removes itself in `OnDisable`.
template <class T>
class EnabledList {
public:
    static void Add(T* component) { Service<EnabledList>().m_Items.push_back(component); }
    static void Remove(T* component) { std::erase(Service<EnabledList>().m_Items, component); }
    /// Copy the list before a walk that may switch one on or off.
    static std::span<T* const> All() { return Service<EnabledList>().m_Items; }

private:
    std::vector<T*> m_Items;
};

}  // namespace noxa
