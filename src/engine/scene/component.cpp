/*
 * Turns changes of a component's state into its life-cycle handlers and looks after the routines
 * it owns. `Settle` is the centre: it compares the present state with what was last announced,
 * joins or leaves the frame lists and calls the handlers through `Notify`. `Dispose` settles one
 * last time before it stops the routines and unregisters from the owner.
 */
#include "engine/scene/component.h"

#include "engine/scene/component_lists.h"
#include "engine/scene/object_searches.h"
#include "engine/scene/scene_object.h"

namespace noxa {
namespace {

// The parameters are taken by value, since they must outlive the waits. A delay of 2 and an
// interval of 0.5 aim at 2, 2.5, 3 and so on; an interval of 0 calls once.
Routine CallAfter(float delay, std::function<void()> action, float interval) {
    co_await GameSeconds(delay);
    RunLogged(action);
    while (interval > 0) {
        co_await GameSeconds(interval);
        RunLogged(action);
    }
}

Routine StartIn(std::vector<Routine>& owned, Routine routine) {
    // One that already runs is handed back without being added, so `owned` does not stop it a
    // second time over.
    if (routine.IsRunning()) return routine;
    std::erase_if(owned, [](const Routine& each) { return !each.IsRunning(); });
    // Listed before it starts, so a `StopAll` from its own first stretch finds it.
    owned.push_back(routine);
    routine.Start();
    return routine;
}

void StopAll(std::vector<Routine>& owned) {
    // The list is emptied first, so code that runs during a stop can add routines without
    // upsetting this loop.
    for (const Routine& routine : std::exchange(owned, {})) routine.Stop();
}

}  // namespace

void Component::Describe(TypeBuilder<Component>& type) {
    type.Property("enabled", &Component::Enabled, &Component::SetEnabled, Stored | Scripted)
        .Property("isActiveAndEnabled", &Component::IsActiveAndEnabled, Scripted)
        .Method("StartRoutine", &Component::StartRoutine, Scripted)
        .Method("StopAllRoutines", &Component::StopAllRoutines, Scripted);
    DescribeObjectSearches(type);
}

Transform& Component::GetTransform() const {
    return m_Owner->GetTransform();
}

const std::string& Component::Name() const {
    return m_Owner->Name();
}

void Component::SetName(std::string name) {
    m_Owner->SetName(std::move(name));
}

std::string Component::Place() const {
    return GetType().Name() + " on " + m_Owner->Path();
}

void Component::SetEnabled(bool enabled) {
    // Before creation only the flag is stored; the `Settle` that creates the component reads it.
    if (std::exchange(m_Enabled, enabled) != enabled && m_Created) Settle();
}

bool Component::IsActiveAndEnabled() const {
    return m_Enabled && m_Owner->ActiveInHierarchy() && !IsBeingDestroyed();
}

Routine Component::StartRoutine(Routine routine) {
    if (m_Owner->ActiveInHierarchy() && !IsBeingDestroyed()) return StartIn(m_Routines, std::move(routine));
    Log::Error("{0} cannot start a routine, because the object is inactive", Place());
    return {};
}

void Component::StopAllRoutines() {
    // Calls made with `CallLater` are kept in a list of their own and go on.
    StopAll(m_Routines);
}

Routine Component::CallLater(float delay, std::function<void()> action, float interval) {
    return IsBeingDestroyed() ? Routine() : StartIn(m_DelayedCalls, CallAfter(delay, std::move(action), interval));
}

void Component::WatchTransform() {
    if (!std::exchange(m_WatchesTransform, true)) m_Owner->m_TransformWatchers.push_back(this);
    GetTransform().m_Watched = true;
}

void Component::Dispose() {
    Settle();
    // Cleared before the handler runs, so a `SetEnabled` inside `OnDestroy` settles nothing.
    if (std::exchange(m_Created, false)) Notify(&Component::OnDestroy);
    StopAll(m_Routines);
    StopAll(m_DelayedCalls);
    std::erase(m_Owner->m_Components, this);
    if (m_WatchesTransform) std::erase(m_Owner->m_TransformWatchers, this);
}

// Reached only if not overridden, or if an override calls it, which would take that component off
// the list too. `Join` enters it in all three lists again.
void Component::FixedUpdate() {
    ComponentLists::Get().Leave(*this, ComponentLists::FixedUpdate);
}

void Component::Update() {
    ComponentLists::Get().Leave(*this, ComponentLists::Update);
}

void Component::LateUpdate() {
    ComponentLists::Get().Leave(*this, ComponentLists::LateUpdate);
}

void Component::Settle() {
    if (!m_Created && m_Owner->ActiveInHierarchy() && !IsBeingDestroyed()) {
        // Set before the handler, so a nested `Settle` does not create twice. If `OnCreate`
        // disables the component, neither `OnEnable` nor `OnDisable` follows.
        m_Created = true;
        Notify(&Component::OnCreate);
    }
    // Decided only now: a handler may have changed it, and the nested call has then settled everything.
    const bool shouldRun = m_Created && IsActiveAndEnabled();
    if (std::exchange(m_Running, shouldRun) != shouldRun) {
        shouldRun ? ComponentLists::Get().Join(*this) : ComponentLists::Get().Leave(*this);
        Notify(shouldRun ? &Component::OnEnable : &Component::OnDisable);
    }
}

void Component::Notify(void (Component::*handler)()) {
    try {
        (this->*handler)();
    } catch (const std::exception& error) {
        Log::Exception(error, Place());
    }
}

}  // namespace noxa
