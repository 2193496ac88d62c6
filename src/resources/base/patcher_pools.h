#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ordered_map.h"
#include "engine/core/service.h"

namespace noxa {

/// The patcher's pool, for the main thread only. Objects come back as they were released, and all pools of one type
/// share one store.
template <class T>
class GP_ObjectPool {
public:
    using Hook = std::function<void(const std::shared_ptr<T>&)>;

    static std::shared_ptr<T> S_Get() {
        auto& stack = Service<Store>().stack;
        if (stack.empty()) return std::make_shared<T>();
        auto element = std::move(stack.back());
        stack.pop_back();
        return element;
    }
    /// Answers false, and does nothing, for null and for an object that is in the store already.
    static bool S_Release(const std::shared_ptr<T>& element) {
        auto& stack = Service<Store>().stack;
        if (!element || std::ranges::find(stack, element) != stack.end()) return false;
        stack.push_back(element);
        return true;
    }

    explicit GP_ObjectPool(Hook onGet = {}, Hook onRemove = {})
        : m_OnGetEvent(std::move(onGet)), m_OnReleaseEvent(std::move(onRemove)) {}

    std::shared_ptr<T> Get() const {
        auto element = S_Get();
        if (m_OnGetEvent) m_OnGetEvent(element);
        return element;
    }
    /// The hook runs even when nothing was stored.
    void Release(const std::shared_ptr<T>& element) const {
        S_Release(element);
        if (m_OnReleaseEvent) m_OnReleaseEvent(element);
    }

private:
    struct Store {
        std::vector<std::shared_ptr<T>> stack;
    };

    Hook m_OnGetEvent;
    Hook m_OnReleaseEvent;
};

/// A `GP_ObjectPool` of containers, which are emptied as they come back.
template <class Container>
struct ContainerPool {
    static std::shared_ptr<Container> Get() { return GP_ObjectPool<Container>::S_Get(); }
    static void Release(const std::shared_ptr<Container>& container) {
        if (GP_ObjectPool<Container>::S_Release(container)) container->clear();
    }
};

template <class T>
using GP_ListPool = ContainerPool<std::vector<T>>;
template <class Key, class T>
using GP_DictionaryPool = ContainerPool<OrderedMap<Key, T>>;

}  // namespace noxa
