#include "engine/tween/tween_system.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/application.h"
#include "engine/tween/timeline.h"

namespace noxa {

TweenSystem::TweenSystem() {
    Application::On(Phase::Tweens).Connect([this] { Step(); });
}

TweenSystem::~TweenSystem() {
    // A tween's callback may hold its own handle.
    for (const auto& timeline : m_Timelines) timeline->Release();
}

void TweenSystem::SetCapacity(int tweens, int sequences) {
    constexpr int kMostToReserve = 100'000;
    m_Timelines.reserve(Clamp(tweens, 0, kMostToReserve) + Clamp(sequences, 0, kMostToReserve));
}

int TweenSystem::ActiveCount() const {
    return static_cast<int>(std::ranges::count_if(
        m_Timelines, [](const auto& timeline) { return timeline->IsAlive() && !timeline->isPart; }));
}

void TweenSystem::Step() {
    for (size_t i = 0, count = m_Timelines.size(); i < count; ++i) {
        Timeline& timeline = *m_Timelines[i];
        if (timeline.isPart || !timeline.playing || !timeline.IsAlive()) continue;
        const float seconds = timeline.ignoreTimeScale ? Time::UnscaledDelta() : Time::Delta();
        if (!RunLogged([&] { timeline.Advance(seconds); }, "a tween")) timeline.Kill();
    }
    std::erase_if(m_Timelines, [](const auto& timeline) {
        if (timeline->isPart) return true;
        if (timeline->IsAlive()) return false;
        timeline->Release();
        return true;
    });
}

}  // namespace noxa
