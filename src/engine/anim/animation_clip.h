#pragma once

#include "engine/assets/asset.h"
#include "engine/math/curve.h"
#include "engine/reflect/value.h"

namespace noxa {

/// A message that a clip sends to the components of the animated object when it passes a time.
struct AnimationEvent {
    static void Describe(TypeBuilder<AnimationEvent>& type);

    float time = 0;
    std::string method;
    Value argument;  ///< A text, a number, or nil for none.
};

/// Moves one transform through keys, in straight lines or in steps.
struct TransformTrack {
    enum class Property { Position, Rotation, Scale };

    static void Describe(TypeBuilder<TransformTrack>& type);

    /// A position or a scale with w as 0, or a rotation as (x, y, z, w).
    Vector4 Evaluate(float time) const {
        size_t key = 0;
        return Evaluate(time, key);
    }
    /// The same, from the key found last time in `key`, which it updates: playback seldom moves on by more than one.
    Vector4 Evaluate(float time, size_t& key) const;
    /// Throws `Error` unless there are keys, in order of time, with three or four numbers each.
    void Check() const;

    std::string path;  ///< From the animated object; empty for itself.
    Property property = Property::Position;
    std::vector<float> times;
    /// Three numbers a key. A rotation is a quaternion of four, or Euler angles, which may turn any distance.
    std::vector<float> values;
    bool stepped = false;
};
void Describe(TypeBuilder<TransformTrack::Property>& type);

/// Drives any number or flag of an object or a component by a curve. A flag is set from one half upwards.
struct FieldTrack {
    static void Describe(TypeBuilder<FieldTrack>& type);

    std::string path;
    std::string component;  ///< Its type's name; empty for the scene object.
    std::string field;      ///< May be nested: "color.a".
    AnimationCurve curve;
};

/// A motion. It names its targets by path, so it plays on every object that has them.
class AnimationClip final : public Asset {
public:
    static void Describe(TypeBuilder<AnimationClip>& type);

    /// Checks the tracks, sorts the events, and takes a `length` of 0 from the last key. Loading calls it; so does
    /// whoever fills a clip by hand.
    void Finish();

    /// Visits, in order, the events that playback meets as it goes from one time to another, forwards or backwards.
    /// The times count on past the end of a looping clip. An event at `to` is met, and one at `from` only if
    /// playback begins there.
    void VisitEvents(double from, double to, bool begins,
                     const std::function<void(const AnimationEvent&)>& visit) const;

    /// The time within the clip after playing for so long.
    float Wrap(double time) const;

    float length = 0;
    bool loop = false;
    std::vector<TransformTrack> tracks;
    std::vector<FieldTrack> curves;
    std::vector<AnimationEvent> events;
};

}  // namespace noxa
