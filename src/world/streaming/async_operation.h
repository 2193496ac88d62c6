#pragma once

#include <cstdint>
#include <span>
#include <utility>

#include "engine/core/time.h"
#include "engine/scene/scene_object.h"

namespace noxa {

enum class DS_LoadState { UNLOAD, UNLOADING, WAITUNLOAD, LOADED, LOADING, WAITLOAD, FAILED };

/// The step machine that loads and unloads everything in a streamed scene. `T` derives from it and supplies a static
/// `Rules kRules`.
///
/// A request runs its first steps at once. All further work, the wait before an unload included, happens when
/// somebody calls `KeepWaiting`, so an object that nobody asks costs nothing. `FAILED` is final.
template <class T>
class DS_AsyncOperation {
public:
    /// Returns the step to go on with: its own index to be called again later, or `kEnd`.
    using OperationStep = int8_t (T::*)();
    using Steps = std::span<const OperationStep>;

    struct Rules {
        Steps DoloadSteps;
        Steps UnloadSteps;
        /// A request for the state that the machine has, or is heading for, starts nothing.
        bool UseStateCheck = true;
        /// Only the first load request and the last unload request act.
        bool UseRefCountCheck = false;
        /// A running sequence is finished before the next one starts, rather than dropped.
        bool UseOperationCache = false;
        float DelayUnloadTime = 0;
    };

    /// The steps find `object` as `RequestObject`. A load drops an unload that is still queued.
    T& StartDoload(Ref<SceneObject> object = nullptr) {
        m_RequestObject = std::move(object);
        if (T::kRules.UseRefCountCheck && m_RefCount++ != 0) return Self();
        if (!BarsLoad(m_NextState)) m_NextRunningSteps = {};
        if (!T::kRules.UseStateCheck || !BarsLoad(m_CurrState)) {
            ExchangeRunningSteps(DS_LoadState::LOADING, T::kRules.DoloadSteps, 0);
        }
        return Self();
    }

    T& StartUnload(Ref<SceneObject> object = nullptr, bool noDelay = false) {
        m_RequestObject = std::move(object);
        if (T::kRules.UseRefCountCheck && m_RefCount-- != 1) return Self();
        if (!BarsUnload(m_NextState)) m_NextRunningSteps = {};
        if (!T::kRules.UseStateCheck || !BarsUnload(m_CurrState)) {
            ExchangeRunningSteps(DS_LoadState::UNLOADING, T::kRules.UnloadSteps, noDelay ? 0 : T::kRules.DelayUnloadTime);
        }
        return Self();
    }

    /// Advances the machine, and answers whether it is still busy; the call that ends a sequence still says so.
    bool KeepWaiting() { return m_KeepWaiting && (m_KeepWaiting = UpdateState()); }
    /// The same under the name that `Polled` asks for, so that a routine can await the machine.
    bool MoveNext() { return KeepWaiting(); }

    /// These three only look.
    bool IsIdle() const { return !m_KeepWaiting; }
    DS_LoadState CurrState() const { return m_CurrState; }
    int RefCount() const { return m_RefCount; }

protected:
    static constexpr int8_t kEnd = -1;

    /// Lets a step end its sequence in a state.
    int8_t EndAs(DS_LoadState state) {
        m_CurrState = state;
        return kEnd;
    }

    SceneObject* RequestObject() const { return m_RequestObject.Get(); }

    /// Drops the running sequence and unloads now, however many requests are out.
    void ForceUnload() {
        m_CurrRunningSteps = {};
        if (m_RefCount <= 0) return;
        m_RefCount = 1;
        StartUnload(nullptr, true);
    }

    DS_LoadState m_CurrState = DS_LoadState::UNLOAD;

private:
    static bool BarsLoad(DS_LoadState state) {
        return state == DS_LoadState::LOADING || state == DS_LoadState::LOADED || state == DS_LoadState::FAILED;
    }

    static bool BarsUnload(DS_LoadState state) {
        return state == DS_LoadState::UNLOADING || state == DS_LoadState::UNLOAD || state == DS_LoadState::FAILED;
    }

    T& Self() { return static_cast<T&>(*this); }

    void ExchangeRunningSteps(DS_LoadState state, Steps steps, float delay) {
        if (!T::kRules.UseOperationCache) m_CurrRunningSteps = {};
        m_NextState = state;
        m_NextStepDelay = delay;
        m_NextRunningSteps = steps.data() == m_CurrRunningSteps.data() ? Steps() : steps;
        m_KeepWaiting = UpdateState();
    }

    bool UpdateState() {
        if (m_CurrRunningSteps.empty()) {
            if (m_NextRunningSteps.empty()) return false;
            if (m_NextStepDelay > 0) {
                m_NextStepDelay -= Time::Delta();
                return true;
            }
            m_CurrState = m_NextState;
            m_CurrStepIndex = 0;
            m_CurrRunningSteps = std::exchange(m_NextRunningSteps, {});
        }
        DoNextStep();
        return true;
    }

    void DoNextStep() {
        const Steps steps = m_CurrRunningSteps;
        while (m_CurrStepIndex >= 0 && m_CurrStepIndex < std::ssize(steps)) {
            const int8_t next = (Self().*steps[m_CurrStepIndex])();
            // A step wakes objects up, and their handlers may have torn the scene down.
            if (m_CurrRunningSteps.data() != steps.data() || next == m_CurrStepIndex) return;
            m_CurrStepIndex = next;
        }
        if (m_CurrState == DS_LoadState::UNLOADING) m_CurrState = DS_LoadState::UNLOAD;
        if (m_CurrState == DS_LoadState::LOADING) m_CurrState = DS_LoadState::LOADED;
        m_CurrRunningSteps = {};
    }

    bool m_KeepWaiting = false;
    int8_t m_CurrStepIndex = 0;
    DS_LoadState m_NextState = DS_LoadState::UNLOAD;
    int m_RefCount = 0;
    float m_NextStepDelay = 0;
    Steps m_CurrRunningSteps;
    Steps m_NextRunningSteps;
    Ref<SceneObject> m_RequestObject;
};

}  // namespace noxa
