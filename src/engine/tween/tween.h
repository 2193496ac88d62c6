#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/core/object.h"
#include "engine/math/curve.h"
#include "engine/math/vector.h"
#include "engine/reflect/function.h"
#include "engine/tween/ease.h"

namespace noxa {

class Timeline;
class Transform;

enum class LoopType {
    Restart,
    Yoyo,         ///< Every second loop runs backwards.
    Incremental,  ///< Each loop goes on from where the last one ended.
};
void Describe(TypeBuilder<LoopType>& type);

/// Changes a value over game time, one step in each frame's tween phase.
///
///     m_Fade = Tween::To(this, [this] { return m_Alpha; }, [this](float a) { SetAlpha(a); }, 0.f, 0.5f)
///                  .SetEase(Ease::Linear)
///                  .OnComplete([this] { Hide(); });
///
/// A new tween plays by itself and is killed when it completes. When its target is destroyed it is killed without a
/// further write or callback, so all its functions may capture the target. One of them that throws is logged and
/// kills it. They may make, restart and kill any tween.
///
/// The value is a shared handle. Every call on an empty or killed one does nothing.
class Tween {
public:
    static void Describe(TypeBuilder<Tween>& type);

    Tween() = default;

    /// Moves a float, a vector or a colour to `end`. `get` is read once, when the tween starts after its delay.
    /// `target` may be null.
    template <class T, class Get, class Set>
    static Tween To(const Object* target, Get get, Set set, T end, float seconds) {
        return Drive(target, seconds, [=, first = std::optional<T>()](bool onwards) mutable -> Writer {
            const T now = T(get());
            if (!onwards || !first) first = now;
            // Zero in the first loop, so that the end is written exactly.
            const T shift = now - *first;
            return [=, start = *first](float progress) {
                set((progress == 1 ? end : LerpUnclamped(start, end, progress)) + shift);
            };
        });
    }
    /// The same for a property of the target.
    template <class Target, class Owner, class T>
    static Tween To(Target& target, T (Owner::*get)() const, void (Owner::*set)(T), std::type_identity_t<T> end,
                    float seconds) {
        Owner* owner = &target;
        return To(
            &target, [=] { return (owner->*get)(); }, [=](T value) { (owner->*set)(value); }, end, seconds);
    }

    /// The general form: `start` runs when the tween starts, and gives the function that writes each eased progress.
    /// In the later loops of an incremental sequence it runs again with `onwards` set, at the moment the tween's turn
    /// comes; its writer then moves the value on from where it stands by as much as the first one moved it.
    using Writer = std::function<void(float progress)>;
    static Tween Drive(const Object* target, float seconds, std::function<Writer(bool onwards)> start);

    /// Throws a vector out by `offset` and lets it swing back to rest. `vibrato` is the swings a second (at least two
    /// in all), and `elasticity`, 0 to 1, how far they pass to the other side.
    static Tween Punch(const Object* target, std::function<Vector3()> get, std::function<void(Vector3)> set,
                       Vector3 offset, float seconds, int vibrato = 10, float elasticity = 1);
    /// Of the local position, and of the local scale.
    static Tween PunchPosition(Transform& target, Vector3 offset, float seconds, int vibrato = 10,
                               float elasticity = 1);
    static Tween PunchScale(Transform& target, Vector3 offset, float seconds, int vibrato = 10, float elasticity = 1);

    /// A tween made of others, which it alone then drives. It is killed when the target of any of them is destroyed.
    static Tween Sequence(const Object* target = nullptr);
    /// These fill a sequence that has not started; they throw `Error` on any other live tween.
    Tween Append(const Tween& part) const;
    /// Runs beside the part that was added last.
    Tween Join(const Tween& part) const;
    Tween AppendInterval(float seconds) const;
    Tween AppendCallback(Callback<> action) const;

    /// A sequence is linear unless it is given one.
    Tween SetEase(Ease ease) const;
    /// The curve's keys from time 0 to the last one span the duration.
    Tween SetEaseCurve(AnimationCurve curve) const;
    Tween SetDelay(float seconds) const;
    /// A negative count loops for ever. An incremental sequence runs each loop on from where the last one left its
    /// values, a part that moved a value by 10 moving it by 10 again.
    Tween SetLoops(int count, LoopType type = LoopType::Restart) const;
    /// Without it, a completed tween stays and can be restarted.
    Tween SetAutoKill(bool autoKill) const;
    Tween SetIgnoreTimeScale(bool ignore) const;
    Tween OnComplete(Callback<> action) const;

    Tween Play() const;
    Tween Pause() const;
    /// Goes back to the start value that it first read, and plays from before its delay.
    void Restart() const;
    /// Jumps to the end and calls the completion callback. An endless tween has no end.
    void Complete() const;
    void Kill(bool complete = false) const;

    /// Whether it has not been killed.
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    /// Of all loops, without the delay.
    float Duration() const;

    bool operator==(const Tween&) const = default;

private:
    explicit Tween(std::shared_ptr<Timeline> timeline);
    Timeline* Live() const;
    /// Live, and not a part of a sequence.
    Timeline* Independent() const;

    std::shared_ptr<Timeline> m_Timeline;
};

}  // namespace noxa
