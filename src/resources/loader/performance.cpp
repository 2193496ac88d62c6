/*
 * Keeps a per-frame time budget in one shared Slice. InitializeAsync loads the default budget and
 * enables Update, which stamps the start of the frame and then adapts or reloads the budget.
 * CheckTimeSlice compares the time elapsed since that stamp with the budget.
 */
#include "resources/loader/performance.h"

#include <bitset>

#include "engine/core/time.h"
#include "engine/scene/application.h"
#include "resources/base/loader_settings.h"

namespace noxa {
namespace {

constexpr float kSliceStep = 0.001f;
constexpr float kLeastSlice = 0.002f;
constexpr size_t kFewSlowFrames = 2;
constexpr size_t kManySlowFrames = 8;

struct Slice {
    // With 3 to 7 slow frames among the last ten the budget holds still, so it does not swing on
    // single spikes.
    void Adapt() {
        const int rate = Application::TargetFrameRate();
        const float standTime = 1.f / static_cast<float>(rate > 0 ? rate : 60);
        (slowFrames <<= 1).set(0, Time::UnscaledDelta() > standTime);
        // The cap also pulls down a larger default: at 60 frames a second, 0.02 becomes about
        // 0.0167 as soon as this branch runs.
        if (slowFrames.count() <= kFewSlowFrames) seconds = std::min(seconds + kSliceStep, standTime);
        if (slowFrames.count() >= kManySlowFrames) seconds = std::max(seconds - kSliceStep, kLeastSlice);
    }

    bool initialized = false;
    float seconds = 0;
    float startTime = 0;
    int realActions = 0;
    std::bitset<10> slowFrames;  // Of the latest ones.
};

}  // namespace

Task<> GP_Performance::InitializeAsync() {
    Service<Slice>().initialized = true;
    Service<Slice>().seconds = LoaderSettings::Get().DefaultTimeSlice;
    return {};
}

void GP_Performance::Update() {
    Slice& slice = Service<Slice>();
    const LoaderSettings& settings = LoaderSettings::Get();
    if (!slice.initialized || settings.IsLoadingLevel) return;
    slice.startTime = Time::RealTime();
    if (settings.AutoCaculateTimeSlice) {
        slice.Adapt();
    } else {
        slice.seconds = settings.DefaultTimeSlice;
    }
}

bool GP_Performance::CheckTimeSlice() {
    const Slice& slice = Service<Slice>();
    return slice.realActions == 0 || LoaderSettings::Get().IsLoadingLevel ||
           Time::RealTime() - slice.startTime < slice.seconds;
}

void GP_Performance::DoRealAction() { ++Service<Slice>().realActions; }

}  // namespace noxa
