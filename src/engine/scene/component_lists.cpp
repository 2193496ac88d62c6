#include "engine/scene/component_lists.h"

#include "engine/core/log.h"
#include "engine/core/service.h"

namespace noxa {

ComponentLists& ComponentLists::Get() {
    return Service<ComponentLists>();
}

void ComponentLists::Join(Component& component) {
    if (!component.m_Started) return m_Unstarted.push_back(component);
    for (int handler = 0; handler < HandlerCount; ++handler) {
        std::vector<Component*>& components = m_Lists[handler].components;
        component.m_ListSlots[handler] = static_cast<int32_t>(components.size());
        components.push_back(&component);
    }
}

void ComponentLists::Leave(Component& component) {
    for (const Handler handler : {FixedUpdate, Update, LateUpdate}) Leave(component, handler);
}

void ComponentLists::Leave(Component& component, Handler handler) {
    const int32_t slot = std::exchange(component.m_ListSlots[handler], -1);
    if (slot < 0) return;
    m_Lists[handler].components[slot] = nullptr;
    m_Lists[handler].hasGaps = true;
}

void ComponentLists::RunStarts() {
    const size_t count = m_Unstarted.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = m_Unstarted[i].Get();
        if (!component || !component->m_Running || component->m_Started) continue;
        component->m_Started = true;
        Join(*component);
        component->Notify(&Component::Start);
    }
    m_Unstarted.erase(m_Unstarted.begin(), m_Unstarted.begin() + count);
}

void ComponentLists::Run(Handler handler) {
    CloseGaps(handler);
    switch (handler) {
        case FixedUpdate: return Walk<&Component::FixedUpdate>(m_Lists[handler]);
        case Update: return Walk<&Component::Update>(m_Lists[handler]);
        default: return Walk<&Component::LateUpdate>(m_Lists[handler]);
    }
}

template <void (Component::*Call)()>
void ComponentLists::Walk(const List& list) {
    // In a crowd, much of what a frame handler costs is the wait for its component, which the drawing of the frame
    // before has pushed out of the caches: the first lines of a component a few places on are asked for early. A
    // prefetch of memory that has meanwhile been freed does no harm.
    constexpr size_t kAhead = 6, kLines = 3;
    for (size_t i = 0, count = list.components.size(); i < count; ++i) {
        if (i + kAhead < count) {
            if (const auto* later = reinterpret_cast<const char*>(list.components[i + kAhead])) {
                for (size_t line = 0; line < kLines; ++line) __builtin_prefetch(later + 64 * line);
            }
        }
        Component* component = list.components[i];
        try {
            if (component) (component->*Call)();
        } catch (const std::exception& error) {
            Log::Exception(error, component->Place());
        }
    }
}

void ComponentLists::CloseGaps(Handler handler) {
    List& list = m_Lists[handler];
    if (!std::exchange(list.hasGaps, false)) return;
    std::erase(list.components, nullptr);
    int32_t slot = 0;
    for (Component* component : list.components) component->m_ListSlots[handler] = slot++;
}

}  // namespace noxa
