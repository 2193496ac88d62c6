#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/service.h"

namespace noxa {

/// Hooks of an object that lives in a `CachePool`.
class IObjectPool {
public:
    /// Runs just after the object left the pool, also when it is new.
    virtual void OnGet() = 0;
    /// Runs just before it goes back.
    virtual void OnRelease() = 0;

protected:
    ~IObjectPool() = default;
};

/// The store of released objects of one type, for any thread. It does not notice an object that is released twice.
template <class T>
class CachePool {
public:
    static void Get(std::shared_ptr<T>& object) {
        object = Service<CachePool>().Pop();
        if (!object) object = std::make_shared<T>();
        if constexpr (std::is_base_of_v<IObjectPool, T>) static_cast<IObjectPool&>(*object).OnGet();
    }
    /// Leaves the caller's variable empty.
    static void Release(std::shared_ptr<T>& object) {
        if (!object) return;
        if constexpr (std::is_base_of_v<IObjectPool, T>) static_cast<IObjectPool&>(*object).OnRelease();
        CachePool& pool = Service<CachePool>();
        const std::lock_guard lock(pool.m_Mutex);
        pool.m_Stack.push_back(std::move(object));
    }

private:
    std::shared_ptr<T> Pop() {
        const std::lock_guard lock(m_Mutex);
        if (m_Stack.empty()) return nullptr;
        auto object = std::move(m_Stack.back());
        m_Stack.pop_back();
        return object;
    }

    std::mutex m_Mutex;
    std::vector<std::shared_ptr<T>> m_Stack;
};

/// `CachePool` with the type taken from the argument.
struct ObjectPool {
    template <class T>
    static std::shared_ptr<T> Get() {
        std::shared_ptr<T> object;
        CachePool<T>::Get(object);
        return object;
    }
    template <class T>
    static void Get(std::shared_ptr<T>& object) {
        CachePool<T>::Get(object);
    }
    /// Leaves the caller's variable empty.
    template <class T>
    static void Release(std::shared_ptr<T>& object) {
        CachePool<T>::Release(object);
    }
    /// For a constant or a temporary, which goes on pointing at the released object.
    template <class T>
    static void Release(const std::shared_ptr<T>& object) {
        auto copy = object;
        CachePool<T>::Release(copy);
    }
};

/// A list that comes back from its pool empty, with its capacity kept.
template <class T>
class CacheList final : public std::vector<T>, public IObjectPool {
public:
    void OnGet() override {}
    void OnRelease() override { this->clear(); }
};

/// Pooled lists for any thread. For a list that does not outlive its scope, `ScratchList` is handier.
struct ListPool {
    template <class T>
    static std::shared_ptr<CacheList<T>> Get() {
        return ObjectPool::Get<CacheList<T>>();
    }
    template <class T>
    static void Get(std::shared_ptr<CacheList<T>>& list) {
        ObjectPool::Get(list);
    }
    template <class T>
    static void Release(std::shared_ptr<CacheList<T>>& list) {
        ObjectPool::Release(list);
    }
    template <class T>
    static std::vector<T> ToArrayAndRelease(std::shared_ptr<CacheList<T>>& list) {
        std::vector<T> elements(list->begin(), list->end());
        Release(list);
        return elements;
    }
};

}  // namespace noxa
