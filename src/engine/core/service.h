#pragma once

#include <atomic>
#include <memory>

namespace noxa {

namespace detail {
void* CreateService(std::atomic<void*>& slot, void* (*create)(), void (*destroy)(void*));
template <class T>
inline constinit std::atomic<void*> serviceSlot = nullptr;
/// Destroys the services, the latest first.
void DestroyServices();
}  // namespace detail

/// The application's one `T`, made on first use from any thread.
///
/// This is the home of process-wide state that owns something (threads, sockets, graphics resources, handles,
/// script values): services are destroyed with the application, after the last object and the thread pool have
/// gone, in the reverse order in which their constructors finished. A service that needs another in its destructor
/// uses it in its constructor.
template <class T>
T& Service() {
    void* service = detail::serviceSlot<T>.load(std::memory_order_acquire);
    if (!service) [[unlikely]] {
        service = detail::CreateService(
            detail::serviceSlot<T>, []() -> void* { return new T(); }, [](void* old) { delete static_cast<T*>(old); });
    }
    return *static_cast<T*>(service);
}

/// The service if it exists.
template <class T>
T* FindService() {
    return static_cast<T*>(detail::serviceSlot<T>.load(std::memory_order_acquire));
}

}  // namespace noxa
