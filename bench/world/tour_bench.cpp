#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/gfx/device/graphics_info.h"
#include "harness.h"
#include "support/world/sample_world.h"

namespace noxa {
namespace {

constexpr int kActors = 100;
constexpr int kMeasuredFrames = 600;
constexpr double kFrameSeconds = 1.0 / 30;

/// So many frames, unless `NOXA_TOUR_FRAMES` asks for fewer: the count of instructions runs a few under callgrind.
int FramesToMeasure() {
    const char* asked = std::getenv("NOXA_TOUR_FRAMES");
    return asked ? std::clamp(std::atoi(asked), 1, kMeasuredFrames) : kMeasuredFrames;
}

/// The sample's meadow with the scripts that the game plays it with, on a screen so small that the software
/// rasteriser has hardly a pixel to fill.
class SampleMeadow final : public test::SampleWorld {
public:
    SampleMeadow()
        : SampleWorld(
              16, 16,
              {"scene/meadow", "scene/meadow_props", "actor/player", "hud/plates", "ui/common", "uires/launch", "uires/item",
               "effect/skills"}) {}

    /// Enters the meadow, and brings in figures with name plates that stroll about as the server's would.
    void Populate() {
        RunLua("require('world/meadow').Enter(function() entered = true end)");
        StepUntil([&] { return Eval("entered").IsTruthy(); });
        SetGlobal("actorCount", kActors);
        RunLua(R"(
            local Hero, Meadow, NamePlates = require "world/hero", require "world/meadow", require "ui/name_plates"
            local home = Meadow.hero.transform.position
            strolling = {}
            NamePlates.Load(Meadow.rig._mainCamera, function()
                for i = 1, actorCount do
                    LuaHelper.GetResManager():CreateSceneObject("actor/player", "Hero", function(object)
                        object:SetActive(true)
                        local start = home + Vector3.New(i % 10 * 1.5 - 7, 0, math.floor(i / 10) * 1.5 - 2)
                        strolling[#strolling + 1] = {figure = Hero.New(object, start), start = start}
                        NamePlates.Add(object.transform, 2.1, "Villager " .. i, "Herb")
                    end)
                end
            end)
            Frame.OnUpdate(function()
                for _, actor in ipairs(strolling) do
                    if math.random() < 0.02 then
                        actor.figure:WalkTo(actor.start + Vector3.New(math.random(-3, 3), 0, math.random(-3, 3)))
                    end
                end
            end))");
        StepUntil([&] { return Eval<int>("#strolling") == kActors; });
        Step(60);
    }

    /// The main thread's own work in each of so many frames, fastest first: the thread's processor time less its
    /// time inside the graphics driver, both on the thread's own clock, so that neither the other processes of a busy
    /// machine nor the driver's waits for its threads count. The driver's threads rasterise meanwhile, and are kept
    /// off the main thread's processor, so that they do not evict its caches either.
    std::vector<double> FrameTimes(int frames) {
        // The frames of `Populate` have started the pool's threads, which the figures' poses are worked out on, so
        // that they are placed off the main thread's processor with the driver's.
        const bench::ProcessorOfItsOwn alone;
        DrawStats::timeDriver = true;
        std::vector<double> times;
        for (int frame = 0; frame < frames; ++frame) {
            const double whole = bench::Best([&] { MeasuredFrame(*this); }, 1, bench::Clock::Thread);
            times.push_back(whole - DrawStats::Current().driverSeconds);
        }
        DrawStats::timeDriver = false;
        std::ranges::sort(times);
        return times;
    }

private:
    /// Out of line and under a name of its own, where the count of instructions begins and ends.
    [[gnu::noinline]] static void MeasuredFrame(SampleMeadow& meadow) { meadow.Step(1, kFrameSeconds); }

    void TestBody() override {}
};

// The 99th percentile of the main thread's own time for a frame of the meadow with its figures, against the frame
// that the game has at 30 frames a second.
BENCH_ROW(tour_frame, 0.05) {
    SampleMeadow meadow;
    meadow.Populate();
    const std::vector<double> times = meadow.FrameTimes(FramesToMeasure());
    const double median = times[times.size() / 2], worst = times[times.size() * 99 / 100];
    char note[64];
    std::snprintf(note, sizeof note, "median %.3f ms, p99 %.3f ms", median * 1e3, worst * 1e3);
    return {worst, kFrameSeconds, note};
}

// The draw calls of one frame of the same meadow; each is a round through the driver, which a phone pays dearly for.
BENCH_ROW(tour_draws, 150) {
    SampleMeadow meadow;
    meadow.Populate();
    meadow.Step(1, kFrameSeconds);
    return {double(DrawStats::Current().drawCalls), 1};
}

}  // namespace
}  // namespace noxa
