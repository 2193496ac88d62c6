#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace noxa {

class SceneObject;
class Transform;

/// A piece of behaviour on a scene object. Made by `SceneObject::AddComponent`, with its default constructor.
///
/// Its life: `OnCreate` when its object is first active, `OnEnable`, `Start` in the next frame, the frame handlers
/// while it is active and enabled, `OnDisable`, `OnDestroy`. All but `Start` and the frame handlers run inside the
/// call that causes them. An exception that leaves a handler is logged, and the frame goes on.
class Component : public Object {
public:
    static void Describe(TypeBuilder<Component>& type);

    SceneObject& Owner() const { return *m_Owner; }
    Transform& GetTransform() const;

    /// A component goes by its object's name.
    const std::string& Name() const final;
    void SetName(std::string name) final;
    /// For messages: "Turntable on World/Lamp".
    std::string Place() const;

    bool Enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    /// Already true inside `OnCreate` and `OnEnable`, and already false inside `OnDisable`.
    bool IsActiveAndEnabled() const;

    /// Runs a routine to its first wait and keeps it going until it ends, this component is destroyed or its object
    /// is deactivated; disabling does not stop it. On an inactive object it logs an error instead.
    Routine StartRoutine(Routine routine);
    void StopAllRoutines();

    /// Calls `action` after `delay` game seconds, and then every `interval` if that is positive. It goes on while
    /// the object is inactive and ends with the component; the result cancels it and tells whether it is pending.
    Routine CallLater(float delay, std::function<void()> action, float interval = 0);

protected:
    Component() = default;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    /// Only follows `OnCreate`.
    virtual void OnDestroy() {}

    /// These three reach every created component of an active object, enabled or not.
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    /// The object or one of its ancestors got another parent.
    virtual void OnParentChanged() {}
    /// A child came, went, or changed its place among its siblings.
    virtual void OnChildrenChanged() {}

    /// Asks for `OnTransformChanged`.
    void WatchTransform();
    /// The world placement has changed since it was last read. Only note it here: the hierarchy is mid-change.
    virtual void OnTransformChanged() {}

    void Dispose() override;

private:
    friend class Application;
    friend class ComponentLists;
    friend class SceneObject;
    friend class Transform;

    // A component that does not override one of these is taken off that list, so it costs nothing per frame.
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();

    /// Runs whichever of `OnCreate`, `OnEnable` and `OnDisable` the present state calls for.
    void Settle();
    void Notify(void (Component::*handler)());

    SceneObject* m_Owner = nullptr;
    std::array<int32_t, 3> m_ListSlots{-1, -1, -1};
    bool m_Enabled = true;
    bool m_Created = false;
    bool m_Running = false;  // Between OnEnable and OnDisable.
    bool m_Started = false;
    bool m_WatchesTransform = false;
    std::vector<Routine> m_Routines;
    std::vector<Routine> m_DelayedCalls;
};

}  // namespace noxa
