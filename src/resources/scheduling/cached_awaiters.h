#pragma once

#include <functional>

#include "engine/core/pool.h"
#include "engine/core/time.h"
#include "resources/scheduling/awaiter.h"

namespace noxa {

/// A pooled awaiter `T` with one parameter `X`: `co_await WaitForSeconds2::Create(0.5f)`.
template <class T, class X>
class CachedTaskAwaiter : public IAwaiter {
public:
    /// With `autoRelease` it goes back to its pool once it has been continued, so it serves for one wait only.
    static std::shared_ptr<T> Create(X p0, bool autoRelease = true) {
        auto awaiter = Pool<T>::Shared().Get();
        CachedTaskAwaiter& base = *awaiter;
        base.m_AutoRelease = autoRelease;
        base.SetParams(std::move(p0));
        return awaiter;
    }

    bool IsCompleted() override { return true; }
    void Continue() override {
        IAwaiter::Continue();
        if (!std::exchange(m_AutoRelease, false)) return;
        m_Param0 = {};
        Pool<T>::Shared().Release(SharedAs<T>());
    }

protected:
    virtual void SetParams(X p0) { m_Param0 = std::move(p0); }

    X m_Param0{};

private:
    bool m_AutoRelease = false;
};

/// Waits until a condition holds.
class WaitFor final : public CachedTaskAwaiter<WaitFor, std::function<bool()>> {
public:
    bool IsCompleted() override { return !m_Param0 || m_Param0(); }
};

class WaitForFrames final : public CachedTaskAwaiter<WaitForFrames, int> {
public:
    using CachedTaskAwaiter::Create;
    /// Waits for the next frame.
    static std::shared_ptr<WaitForFrames> Create() { return Create(1); }

    bool IsCompleted() override { return Time::FrameCount() >= m_Param0; }

private:
    void SetParams(int frames) override { m_Param0 = Time::FrameCount() + frames; }
};

/// Waits for real seconds, whatever the time scale.
class WaitForSeconds2 final : public CachedTaskAwaiter<WaitForSeconds2, float> {
public:
    bool IsCompleted() override { return Time::RealTime() >= m_Param0; }

private:
    void SetParams(float seconds) override { m_Param0 = Time::RealTime() + seconds; }
};

}  // namespace noxa
