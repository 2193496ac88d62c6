#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace noxa {

enum class ListenerId : uint64_t { None };

namespace detail {
/// The bookkeeping of `Signal`, which is the same for every argument list.
class ListenerList {
public:
    struct Listener {
        virtual ~Listener() = default;

        ListenerId id = ListenerId::None;
        ObjectRef owner;
        const void* identity = nullptr;
        bool removed = false;
    };

    ListenerList() = default;
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;
    ~ListenerList() { Clear(); }

    ListenerId Add(std::unique_ptr<Listener> listener);
    void RemoveIf(const std::function<bool(const Listener&)>& test);
    void Clear();
    size_t Count() const;
    void Fire(void (*call)(Listener&, void* arguments), void* arguments) const;

private:
    struct State;
    std::shared_ptr<State> m_State;  // Shared with running calls of Fire, which may outlive the list.
};
}  // namespace detail

/// Calls its listeners in the order in which they were added. Main thread only.
///
/// While it fires, a listener may add or remove listeners, fire it again or destroy it: one that was removed is not
/// called any more, one that was added waits for the next time. A listener's exception is logged and the rest run.
template <class... Args>
class Signal {
public:
    using Action = std::function<void(Args...)>;

    /// The listener stays until it is removed. An `identity` lets `DisconnectIdentity` find it again.
    ListenerId Connect(Action action, const void* identity = nullptr) { return Add({}, std::move(action), identity); }
    /// The listener goes when `owner` is destroyed, so it may capture `this`.
    ListenerId Connect(const Object* owner, Action action) { return Add(ObjectRef(owner), std::move(action), owner); }

    void Disconnect(ListenerId id) {
        m_Listeners.RemoveIf([id](const auto& listener) { return listener.id == id; });
    }
    /// Removes every listener of an owner.
    void Disconnect(const Object* owner) { DisconnectIdentity(owner); }
    void DisconnectIdentity(const void* identity) {
        m_Listeners.RemoveIf([identity](const auto& listener) { return identity && listener.identity == identity; });
    }
    void DisconnectAll() { m_Listeners.Clear(); }
    size_t Count() const { return m_Listeners.Count(); }

    void Fire(Args... args) const {
        auto call = [&](Listener& listener) { listener.action(args...); };
        m_Listeners.Fire(
            [](detail::ListenerList::Listener& listener, void* context) {
                (*static_cast<decltype(call)*>(context))(static_cast<Listener&>(listener));
            },
            &call);
    }

private:
    struct Listener final : detail::ListenerList::Listener {
        Action action;
    };

    ListenerId Add(ObjectRef owner, Action action, const void* identity) {
        if (!action) return ListenerId::None;
        auto listener = std::make_unique<Listener>();
        listener->action = std::move(action);
        listener->owner = std::move(owner);
        listener->identity = identity;
        return m_Listeners.Add(std::move(listener));
    }

    detail::ListenerList m_Listeners;
};

}  // namespace noxa
