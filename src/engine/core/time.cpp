/*
 * Keeps the game's clocks and formats dates. `BeginFrame` moves game time on by the scaled length
 * of the frame; `BeginFixedStep` then lets fixed time catch up in equal steps, and has to be
 * repeated until it answers false. During a fixed step `Now` and `Delta` report the fixed clock
 * instead of the frame's. Clocks add up as doubles and are narrowed to float only when read.
 */
#include "engine/core/time.h"

#include <ctime>

#include "engine/core/format.h"
#include "engine/reflect/type_builder.h"

namespace noxa {
namespace {

constexpr double kFixedStep = 0.02;
constexpr double kLongestFrame = 1.0 / 3;

struct Clocks {
    double game = 0;
    double delta = 0;
    double unscaledDelta = 0;
    double fixed = 0;
    double levelStart = 0;
    float scale = 1;
    bool inFixedStep = false;
    bool supplied = false;
    Stopwatch sinceStart;
};

Clocks clocks;
std::atomic<int> frameCount;
std::atomic<double> unscaled;

}  // namespace

void Time::Describe(TypeBuilder<Time>& type) {
    type.StaticProperty("frameCount", &FrameCount, Scripted)
.StaticProperty("time", &Now, Scripted)
.StaticProperty("deltaTime", &Delta, Scripted)
.StaticProperty("sinceLevelLoad", &SinceLevelLoad, Scripted)
.StaticProperty("unscaledTime", &Unscaled, Scripted)
.StaticProperty("unscaledDeltaTime", &UnscaledDelta, Scripted)
.StaticProperty("realTime", &RealTime, Scripted)
.StaticProperty("fixedTime", &Fixed, Scripted)
.StaticProperty("fixedDeltaTime", &FixedDelta, Scripted)
.StaticProperty("timeScale", &Scale, &SetScale, Scripted);
}

int Time::FrameCount() {
    return frameCount.load(std::memory_order_relaxed);
}
float Time::Now() {
    return static_cast<float>(clocks.inFixedStep ? clocks.fixed : clocks.game);
}
float Time::Delta() {
    return static_cast<float>(clocks.inFixedStep ? kFixedStep : clocks.delta);
}
float Time::SinceLevelLoad() {
    return static_cast<float>(clocks.game - clocks.levelStart);
}
float Time::Unscaled() {
    return static_cast<float>(unscaled);
}
float Time::UnscaledDelta() {
    return static_cast<float>(clocks.unscaledDelta);
}
// With supplied steps this is their sum, so it does not depend on how fast the machine runs.
float Time::RealTime() {
    return clocks.supplied ? Unscaled() : static_cast<float>(clocks.sinceStart.Seconds());
}
float Time::Fixed() {
    return static_cast<float>(clocks.fixed);
}
float Time::FixedDelta() {
    return static_cast<float>(kFixedStep);
}
float Time::Scale() {
    return clocks.scale;
}
void Time::SetScale(float scale) {
    // Negative values and NaN fail the comparison and give 0, which stops game time and with it
    // the fixed steps.
    clocks.scale = scale > 0 ? std::min(scale, 100.f) : 0;
}

void Time::Reset(bool supplied) {
    clocks = {.supplied = supplied};
    frameCount = 0;
    unscaled = 0;
}

void Time::BeginFrame(double elapsed) {
    ++frameCount;
    // Counts the full length, even of a stall: 2 real seconds add 2 here but only 1/3 to game time
    // at scale 1.
    unscaled += elapsed;
    clocks.unscaledDelta = elapsed;
    // A supplied step is meant as it is; only a real stall is cut short.
    clocks.delta = (clocks.supplied ? elapsed : std::min(elapsed, kLongestFrame)) * clocks.scale;
    clocks.game += clocks.delta;
}

bool Time::BeginFixedStep() {
    // The small margin keeps rounding in the sums from delaying a step that is due. With game time
    // at 0.05, fixed time goes to 0.02 and 0.04, then the answer is false and 0.01 is left for a
    // later frame.
    clocks.inFixedStep = clocks.fixed + kFixedStep <= clocks.game + 1e-9;
    if (clocks.inFixedStep) clocks.fixed += kFixedStep;
    return clocks.inFixedStep;
}

void Time::MarkLevelLoad() {
    clocks.levelStart = clocks.game;
}

std::string FormatDate(DateTime time, std::string_view pattern, TimeZone zone) {
    using namespace std::chrono;
    // Rounds down, also before 1970, so the fraction used for 'f' is never negative.
    const auto whole = floor<seconds>(time);
    const std::time_t stamp = system_clock::to_time_t(whole);
    std::tm date{};
    (zone == TimeZone::Utc ? gmtime_r : localtime_r)(&stamp, &date);

    std::string result;
    while (!pattern.empty()) {
        const char letter = pattern.front();
        // A run of one letter is one field, and its length picks the format: "M" gives 3, "MM"
        // gives 03.
        const size_t count = std::min(pattern.find_first_not_of(letter), pattern.size());
        const auto padded = [&](int number) { return ToText(number, count > 1 ? "D2" : ""); };
        switch (letter) {
            case 'y': result += count > 2 ? ToText(date.tm_year + 1900, "D4") : padded(date.tm_year % 100); break;
            case 'M': result += padded(date.tm_mon + 1); break;
            case 'd': result += padded(date.tm_mday); break;
            case 'H': result += padded(date.tm_hour); break;
            // Hours 0 and 12 both give 12, and 13 gives 1.
            case 'h': result += padded((date.tm_hour + 11) % 12 + 1); break;
            case 'm': result += padded(date.tm_min); break;
            case 's': result += padded(date.tm_sec); break;
            // Cuts the nine digits of the nanoseconds without rounding: 0.0129 s with "fff" gives
            // 012.
            case 'f': result += ToText(nanoseconds(time - whole).count(), "D9").substr(0, count); break;
            default: result.append(count, letter);
        }
        pattern.remove_prefix(count);
    }
    return result;
}

}  // namespace noxa
