#include "engine/core/signal.h"

#include "engine/core/log.h"

namespace noxa::detail {
namespace {

bool IsGone(const ListenerList::Listener& listener) {
    return listener.removed || listener.owner.IsDestroyed();
}

}  // namespace

struct ListenerList::State {
    /// Listeners are only marked while a call may be running inside one.
    void Sweep() {
        if (firing > 0) return;
        // Destroyed after the list is whole again: a listener's captures may reach back into it.
        std::vector<std::unique_ptr<Listener>> gone;
        for (auto& listener : listeners) {
            if (IsGone(*listener)) gone.push_back(std::move(listener));
        }
        std::erase(listeners, nullptr);
    }

    std::vector<std::unique_ptr<Listener>> listeners;
    int firing = 0;
};

ListenerId ListenerList::Add(std::unique_ptr<Listener> listener) {
    static uint64_t lastId = 0;
    if (!m_State) m_State = std::make_shared<State>();
    if (m_State->listeners.size() == m_State->listeners.capacity()) m_State->Sweep();
    listener->id = ListenerId{++lastId};
    return m_State->listeners.emplace_back(std::move(listener))->id;
}

void ListenerList::RemoveIf(const std::function<bool(const Listener&)>& test) {
    const auto state = m_State;
    if (!state) return;
    for (const auto& listener : state->listeners) listener->removed |= test(*listener);
    state->Sweep();
}

void ListenerList::Clear() {
    RemoveIf([](const Listener&) { return true; });
}

size_t ListenerList::Count() const {
    return m_State ? std::ranges::count_if(m_State->listeners, [](const auto& each) { return !IsGone(*each); }) : 0;
}

void ListenerList::Fire(void (*call)(Listener&, void* arguments), void* arguments) const {
    const auto state = m_State;
    if (!state) return;
    ++state->firing;
    const auto& listeners = state->listeners;
    for (size_t i = 0, count = listeners.size(); i < count; ++i) {
        // Listeners lie scattered, and a signal of many is called once a frame: each is asked for two calls ahead,
        // and its owner's handle one call ahead.
        if (i + 2 < count) __builtin_prefetch(listeners[i + 2].get());
        if (i + 1 < count) listeners[i + 1]->owner.Prefetch();
        Listener& listener = *listeners[i];
        if (!IsGone(listener)) RunLogged([&] { call(listener, arguments); });
    }
    --state->firing;
    state->Sweep();
}

}  // namespace noxa::detail
