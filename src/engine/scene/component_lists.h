#pragma once

#include <array>
#include <vector>

#include "engine/scene/component.h"

namespace noxa {

/// The components that the frame loop has to call, in the order in which they became ready.
class ComponentLists {
public:
    enum Handler { FixedUpdate, Update, LateUpdate, HandlerCount };

    static ComponentLists& Get();

    /// The component is now active and enabled: it starts, or gets its frame handlers again.
    void Join(Component& component);
    void Leave(Component& component);
    void Leave(Component& component, Handler handler);

    void RunStarts();
    void Run(Handler handler);

private:
    /// Leaving leaves a null behind, so that a list can change while it is walked.
    struct List {
        std::vector<Component*> components;
        bool hasGaps = false;
    };

    template <void (Component::*Call)()>
    void Walk(const List& list);
    void CloseGaps(Handler handler);

    std::array<List, HandlerCount> m_Lists;
    std::vector<Ref<Component>> m_Unstarted;
};

}  // namespace noxa
