#pragma once

#include "engine/core/signal.h"
#include "engine/reflect/function.h"

namespace noxa {

/// A listener that content wires: `{"target": "#Door:Hinge", "method": "Open", "argument": 2}`.
///
/// Without an argument the method gets the event's own arguments if it takes them, and none otherwise. A target
/// that is a scene object stands for itself and its components.
struct StoredListener {
    static void Describe(TypeBuilder<StoredListener>& type);

    void Invoke(Varargs eventArgs) const;

    Ref<Object> target;
    std::string method;
    Value argument;
};

/// A `Signal` that content and scripts can listen to as well. Describe it as a field; content gives a list of
/// `StoredListener`s, which run first and which `RemoveAllListeners` leaves alone.
template <class... Args>
class Event : public Signal<Args...> {
public:
    static void Describe(TypeBuilder<Event>& type) {
        type.Field("listeners", &Event::storedListeners, Stored)
            .Method("AddListener", &Event::AddListener, Scripted)
            .Method("RemoveListener", &Event::RemoveListener, Scripted)
            .Method("RemoveAllListeners", &Event::DisconnectAll, Scripted)
            .Method("Invoke", &Event::Fire, Scripted);
    }

    void AddListener(Callback<Args...> listener) {
        if (listener) this->Connect(listener, listener.Identity());
    }
    void RemoveListener(Callback<Args...> listener) { this->DisconnectIdentity(listener.Identity()); }

    void Fire(Args... args) const {
        if (!storedListeners.empty()) {
            const std::array<Value, sizeof...(Args)> values{ToValue(args)...};
            for (const StoredListener& listener : std::vector(storedListeners)) listener.Invoke(values);
        }
        Signal<Args...>::Fire(args...);
    }

    std::vector<StoredListener> storedListeners;
};

}  // namespace noxa
