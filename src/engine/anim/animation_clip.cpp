/*
 * Turns the stored keys and events of a clip into poses and messages at given times. `Finish`
 * comes first: it checks the tracks, sorts the events and settles the length, and the other
 * methods count on that. `Evaluate` then blends the two keys around a time, while `VisitEvents`
 * and `Wrap` map a clock that may run past the end to events and to a time inside the clip.
 */
#include "engine/anim/animation_clip.h"

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/math/vector.h"
#include "engine/reflect/type_builder.h"

namespace noxa {
namespace {

/// A leap over more rounds than this, as an absurd speed makes, sends the events of these only.
constexpr int kMostRoundsOfEvents = 16;

}  // namespace

void AnimationEvent::Describe(TypeBuilder<AnimationEvent>& type) {
    type.Field("time", &AnimationEvent::time, Stored)
        .Field("method", &AnimationEvent::method, Stored)
        .Field("argument", &AnimationEvent::argument, Stored);
}

void Describe(TypeBuilder<TransformTrack::Property>& type) {
    using enum TransformTrack::Property;
    type.Constant("Position", Position).Constant("Rotation", Rotation).Constant("Scale", Scale);
}

void TransformTrack::Describe(TypeBuilder<TransformTrack>& type) {
    type.Field("path", &TransformTrack::path, Stored)
        .Field("property", &TransformTrack::property, Stored)
        .Field("times", &TransformTrack::times, Stored)
        .Field("values", &TransformTrack::values, Stored)
        .Field("stepped", &TransformTrack::stepped, Stored);
}

// Guards what `Evaluate` takes for granted: at least one key, and a full set of numbers for each.
// Two keys need 6 numbers, or 8 for a rotation in quaternions. Equal times pass, and make the
// value jump.
void TransformTrack::Check() const {
    const bool fits =
        values.size() == times.size() * 3 || (property == Property::Rotation && values.size() == times.size() * 4);
    if (times.empty() || !fits || !std::ranges::is_sorted(times)) {
        throw Error(Format("The track of \"{0}\" needs times in order, and a value for each", path));
    }
}

Vector4 TransformTrack::Evaluate(float time, size_t& key) const {
    // The first key after the time.
    size_t next = key;
    const auto fits = [&] {
        return next <= times.size() && (next == 0 || times[next - 1] <= time) &&
               (next == times.size() || times[next] > time);
    };
    // Tries the remembered key, then the one after it, and searches only if both fail. With keys
    // at 0, 1 and 2, a `key` of 1 covers times from 0 up to 1, so time 1.2 is met by the second
    // try.
    if (!fits() && (++next, !fits())) next = std::ranges::upper_bound(times, time) - times.begin();
    key = next;
    // Before the first key, and from the last one on, both indexes name the same key.
    const size_t before = next == 0 ? 0 : next - 1, after = std::min(next, times.size() - 1);
    const float t = stepped ? 0 : InverseLerp(times[before], times[after], time);

    const size_t width = values.size() / times.size();
    const float *a = &values[before * width], *b = &values[after * width];
    Quaternion rotation;
    if (width == 4) {
        rotation = Slerp({a[3], a[0], a[1], a[2]}, {b[3], b[0], b[1], b[2]}, t);
    } else {
        // Euler angles blend as plain numbers and become a quaternion last, so a track from 0 to
        // 720 reads 180 a quarter of the way and keeps its full turns.
        const Vector3 value = LerpUnclamped(Vector3(a[0], a[1], a[2]), Vector3(b[0], b[1], b[2]), t);
        if (property != Property::Rotation) return {value, 0};
        rotation = FromEuler(value);
    }
    return {rotation.x, rotation.y, rotation.z, rotation.w};
}

void FieldTrack::Describe(TypeBuilder<FieldTrack>& type) {
    type.Field("path", &FieldTrack::path, Stored)
        .Field("component", &FieldTrack::component, Stored)
        .Field("field", &FieldTrack::field, Stored)
        .Field("curve", &FieldTrack::curve, Stored);
}

void AnimationClip::Describe(TypeBuilder<AnimationClip>& type) {
    type.Field("length", &AnimationClip::length, Stored | Scripted | ReadOnly)
        .Field("loop", &AnimationClip::loop, Stored | Scripted | ReadOnly)
        .Field("tracks", &AnimationClip::tracks, Stored)
        .Field("curves", &AnimationClip::curves, Stored)
        .Field("events", &AnimationClip::events, Stored)
        .AfterLoad(&AnimationClip::Finish);
}

void AnimationClip::Finish() {
    try {
        for (const TransformTrack& track : tracks) track.Check();
    } catch (const Error&) {
        tracks.clear();  // The clip may stay in use after a load that reports its fault.
        throw;
    }
    // Stable, so events that share a time keep the order in which they were listed.
    std::ranges::stable_sort(events, {}, &AnimationEvent::time);

    if (length > 0) return;
    length = events.empty() ? 0 : events.back().time;
    for (const TransformTrack& track : tracks) length = std::max(length, track.times.back());
    for (const FieldTrack& track : curves) length = std::max(length, track.curve.EndTime());
}

void AnimationClip::VisitEvents(double from, double to, bool begins,
                                const std::function<void(const AnimationEvent&)>& visit) const {
    if (events.empty()) return;
    const int direction = to < from ? -1 : 1;
    const bool repeats = loop && length > 0;
    double round = repeats ? std::floor(from / length) : 0;
    const double rounds = repeats ? std::abs(std::floor(to / length) - round) : 0;

    // Goes through both end rounds and those between. With a length of 2 and an event at 0.5,
    // looping from 1.5 to 4.6 visits rounds 0 to 2, where the event falls at 0.5, 2.5 and 4.5; the
    // first lies behind, so two are sent.
    for (int done = 0; done <= rounds && done < kMostRoundsOfEvents; ++done, round += direction) {
        for (size_t i = 0; i < events.size(); ++i) {
            const AnimationEvent& event = events[direction > 0 ? i : events.size() - 1 - i];
            const double time = round * length + std::min(event.time, length);
            const bool ahead = (time - from) * direction > 0 || (begins && time == from);
            if (ahead && (to - time) * direction >= 0) visit(event);
        }
    }
}

float AnimationClip::Wrap(double time) const {
    if (length <= 0) return 0;
    // The floor keeps negative times inside a loop: with a length of 2, -0.5 becomes 1.5.
    return static_cast<float>(loop ? time - std::floor(time / length) * length : Clamp(time, 0, length));
}

}  // namespace noxa
