#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace noxa {

template <class T>
class TypeBuilder;

/// The engine's clocks, in seconds. `FrameCount` and `RealTime` may be read from any thread.
class Time {
public:
    static void Describe(TypeBuilder<Time>& type);

    /// The number of the running frame; the first is 1.
    static int FrameCount();

    /// Game time: it follows the time scale, and a long stall counts as a third of a second.
    static float Now();
    /// The game time that this frame covers; the step length during a physics step.
    static float Delta();
    static float SinceLevelLoad();

    static float Unscaled();
    static float UnscaledDelta();

    /// Time since start-up. Unlike the others it moves within a frame, unless the clock is supplied from outside.
    static float RealTime();

    /// The game time of the latest physics step, and the length of a step.
    static float Fixed();
    static float FixedDelta();

    static float Scale();
    static void SetScale(float scale);

private:
    friend class Application;
    friend class Scenes;

    static void Reset(bool supplied);
    static void BeginFrame(double elapsed);
    static bool BeginFixedStep();
    static void MarkLevelLoad();
};

/// Measures wall time, whatever the engine's clock does.
class Stopwatch {
public:
    void Restart() { m_Start = std::chrono::steady_clock::now(); }
    double Seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_Start).count(); }
    int64_t Milliseconds() const { return static_cast<int64_t>(Seconds() * 1000); }

private:
    std::chrono::steady_clock::time_point m_Start = std::chrono::steady_clock::now();
};

using DateTime = std::chrono::system_clock::time_point;
enum class TimeZone { Local, Utc };

/// Fills `yyyy`, `yy`, `MM`, `dd`, `HH`, `mm`, `ss` and `f` to `ffffff`; a single letter is not padded, and every
/// other character stands as it is.
std::string FormatDate(DateTime time, std::string_view pattern, TimeZone zone = TimeZone::Local);

}  // namespace noxa
