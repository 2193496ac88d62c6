#pragma once

#include "engine/gui/rect_transform.h"
#include "engine/scene/scene_object.h"

namespace noxa {

/// The base of the interface's components: it hears of changes to its rectangle and to the canvases above it.
///
/// The notices reach the components of active objects, enabled or not.
class UiComponent : public Component {
public:
    static void Describe(TypeBuilder<UiComponent>& type);

    /// Gives the object one if its transform is plain.
    RectTransform& GetRectTransform() const;

protected:
    /// Has the layout that the object takes part in run again. An inactive object has none.
    void MarkLayout();

    /// The rectangle's size or pivot changed.
    virtual void OnRectChanged() {}
    /// A canvas on the object or above it was switched on or off, or began or ceased to sort by itself.
    virtual void OnCanvasChanged() {}
    /// A canvas group on the object or above it changed what it lets through.
    virtual void OnCanvasGroupChanged() {}

private:
    friend class Canvas;
    friend class CanvasGroup;
    friend class RectTransform;

    static void Broadcast(const SceneObject& object, void (UiComponent::*notice)(), bool descendantsToo);
};

/// The first enabled `T` of an object, where `T` is a kind of component.
template <class T>
T* FindEnabled(const SceneObject& object) {
    for (Component* component : object.Components()) {
        if (component->Enabled() && component->GetType().Is(TypeOf<T>())) return static_cast<T*>(component);
    }
    return nullptr;
}

/// Calls `visit` for each enabled component of an object that implements an interface. It may change the object.
template <class Interface, class Visit>
void ForEachEnabled(const SceneObject& object, Visit visit) {
    for (size_t i = 0; i < object.Components().size(); ++i) {
        Component* component = object.Components()[i];
        if (!component->Enabled()) continue;
        if (auto* match = dynamic_cast<Interface*>(component)) visit(*match);
    }
}

/// For setters: stores a value, and answers whether it differs from the old one.
template <class T>
bool Assign(T& field, std::type_identity_t<T> value) {
    if (field == value) return false;
    field = std::move(value);
    return true;
}

}  // namespace noxa
