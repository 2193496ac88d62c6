#pragma once

#include "engine/tween/tween.h"

namespace noxa {

/// What stands behind a `Tween`: its settings, its clock, and what a moment of one loop looks like.
///
/// Every function that it calls may restart or kill it. Each such act begins a new run, and the work of the old run
/// stops as soon as the call returns.
class Timeline {
public:
    explicit Timeline(const Object* target) : m_Target(target) {}
    virtual ~Timeline() = default;

    /// Moves a playing timeline on, through its delay first.
    void Advance(double seconds);
    /// Shows the moment so long after the delay. Arriving at the end calls `onComplete`.
    void Seek(double time);
    void Restart();
    /// Begins a later loop of an incremental sequence: nothing is written now, and when the timeline next shows a
    /// moment it first takes up its values from where they stand.
    void Continue();
    void Kill();
    /// Lets go of its functions once it is dead. None of them may be running.
    virtual void Release() = 0;

    bool IsAlive() const { return !m_Killed && !HasLostTarget(); }
    /// Rather than having lost its target.
    bool WasKilled() const { return m_Killed; }
    bool HasStarted() const { return m_Started; }
    bool IsComplete() const { return m_Complete; }
    double Duration() const;

    Ease ease = Ease::Unset;
    std::optional<AnimationCurve> curve;
    float delay = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool autoKill = true;
    bool ignoreTimeScale = false;
    bool playing = true;
    bool isPart = false;  ///< Of a sequence, which drives it.
    Callback<> onComplete;

protected:
    virtual double LoopSeconds() const = 0;
    virtual bool HasLostTarget() const { return m_Target.IsDestroyed(); }
    virtual void Begin() {}
    virtual void BeginOnwards() {}
    /// `progress` is eased, and `loop` counts from 0.
    virtual void Show(float progress, int loop) = 0;
    virtual void Rewind() { Show(0, 0); }

    uint32_t Run() const { return m_Run; }
    bool IsCurrent(uint32_t run) const { return run == m_Run && IsAlive(); }
    bool RunsBackwards(int loop) const { return loopType == LoopType::Yoyo && loop % 2 == 1; }

private:
    friend class SequenceTimeline;

    void Reset();

    ObjectRef m_Target;
    double m_Clock = 0;  // Includes the delay.
    uint32_t m_Run = 0;
    bool m_Started = false;
    bool m_Onwards = false;
    bool m_Complete = false;
    bool m_Killed = false;
};

class ValueTimeline final : public Timeline {
public:
    ValueTimeline(const Object* target, float seconds, std::function<Tween::Writer(bool)> start)
        : Timeline(target), m_Seconds(seconds > 0 ? seconds : 0), m_Start(std::move(start)) {}

    void Release() override;

private:
    double LoopSeconds() const override { return m_Seconds; }
    void Begin() override;
    void BeginOnwards() override { m_Write = m_Start(true); }
    void Show(float progress, int loop) override;
    void Rewind() override;

    float m_Seconds;
    std::function<Tween::Writer(bool)> m_Start;
    Tween::Writer m_First;  // From the start value that it first read.
    Tween::Writer m_Write;
};

/// In its incremental loops each part takes up its value where it finds it, so that parts that move one value in turn
/// go on moving it, and a part of its own value adds its change again.
class SequenceTimeline final : public Timeline {
public:
    explicit SequenceTimeline(const Object* target) : Timeline(target) { ease = Ease::Linear; }

    void Add(std::shared_ptr<Timeline> part, bool besideLast);
    void Release() override;

private:
    struct Part {
        std::shared_ptr<Timeline> timeline;
        double start = 0;
    };

    double LoopSeconds() const override { return m_Seconds; }
    bool HasLostTarget() const override;
    void Show(float progress, int loop) override;
    void Rewind() override;
    void BeginOnwards() override;
    void MoveTo(double position);
    void RewindParts();
    void ContinueParts();

    std::vector<Part> m_Parts;
    double m_Seconds = 0;
    double m_LastAppend = 0;
    double m_Position = 0;
    int m_Loop = 0;
};

}  // namespace noxa
