/*
 * Derives the budget from the frame rate averaged since the previous adaptive refill, while a
 * loading scene gets the fixed limit anew on every call.
 */
#include "world/streaming/load_budget.h"

#include "engine/core/time.h"
#include "engine/math/scalar.h"
#include "engine/scene/application.h"

namespace noxa {
namespace {

constexpr float kTolerableRateShare = 0.7f;
constexpr int kRecoveryStep = 10;

}  // namespace

void LoadBudget::Refill(bool isLoading, std::span<const int, 3> limits) {
    if (isLoading) {
        m_Left = limits[2];
        return;
    }
    const int frame = Time::FrameCount();
    if (m_LastFrame >= frame) return;

    const float now = Time::RealTime();
    const float rate = (frame - m_LastFrame) / (now - m_LastTime);
    const float threshold = kTolerableRateShare * Application::TargetFrameRate();
    // At a target of 60 the threshold is 42; a rate of 21 then cuts a budget of 100 by 50.
    const long change = rate < threshold ? -CeilToInt((1 - rate / threshold) * m_PerFrame) : kRecoveryStep;
    m_Left = m_PerFrame = static_cast<int>(Clamp(m_PerFrame + change, limits[0], limits[1]));
    m_LastFrame = frame;
    m_LastTime = now;
}

}  // namespace noxa
