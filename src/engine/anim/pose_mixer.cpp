/*
 * Mixes weighted clip samples into channels, one for each animated property or field, and writes
 * the results to the scene. Bind resolves a clip's tracks to channel indices, Sample adds values
 * and weights to those channels, and Apply turns the sums into final values, writes them and
 * starts the sums afresh. Getters and setters may call back into the mixer, so the code goes by
 * index, copies what it needs before a call, and checks indices again afterwards.
 */
#include "engine/anim/pose_mixer.h"

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"

namespace noxa {

using enum TransformTrack::Property;

Vector4 PoseMixer::Channel::Read() const {
    if (field) {
        // A flag is read as 1 or 0, so that it can be blended like a number.
        const Value value = field->Get(Value(target));
        return Vector4(value.IsNumeric() ? FromValue<float>(value) : value.IsTruthy(), 0, 0, 0);
    }
    const auto& transform = static_cast<const Transform&>(*target);
    if (property != Rotation) return {property == Position ? transform.LocalPosition() : transform.LocalScale(), 0};
    const Quaternion rotation = transform.LocalRotation();
    return {rotation.x, rotation.y, rotation.z, rotation.w};
}

void PoseMixer::Channel::Write(Vector4 value) const {
    // A setter may re-enter the mixer and move this channel.
    const auto path = field;
    // A flag turns on from one half: a clip that says true with weight 0.3, over a rest value of
    // false, gives 0.3 and writes false.
    path->Set(Value(target), path->GetSlot().kind == Slot::Kind::Bool ? Value(value.x >= 0.5f) : Value(value.x));
}

// The first value meets a sum of zero, whose dot product is 0, so it keeps its sign and sets the
// side for those that follow.
void PoseMixer::Channel::Add(Vector4 value, float share) {
    // A quaternion and its negative are one rotation; only those on the same side blend the short way.
    sum += (IsRotation() && glm::dot(sum, value) < 0 ? -value : value) * share;
    weight += share;
}

void PoseMixer::Add(Transform& root, const AnimationClip& clip, float time, float weight) {
    Bind(root, clip);
    Sample(clip, time, weight);
}

void PoseMixer::Bind(Transform& root, const AnimationClip& clip) {
    if (FindBinding(clip)) return;
    Binding channels = BindTracks(root, clip);  // Reads the fields, whose getters may do anything.
    // Looked up only after BindTracks, because a getter may have changed m_Bindings and left an
    // earlier iterator dangling. An outdated entry for the clip is overwritten, not doubled.
    auto bound = std::ranges::find(m_Bindings, clip.InstanceId(), &ClipBinding::clip);
    if (bound == m_Bindings.end()) bound = m_Bindings.insert(bound, {clip.InstanceId(), {}});
    bound->channels = std::move(channels);
    bound->keys.assign(clip.tracks.size(), 0);
}

PoseMixer::ClipBinding* PoseMixer::FindBinding(const AnimationClip& clip) {
    const auto bound = std::ranges::find(m_Bindings, clip.InstanceId(), &ClipBinding::clip);
    // Compares counts alone: a clip that gained or lost a track is bound again, but one whose
    // paths changed while the counts stayed the same needs Rebind.
    if (bound == m_Bindings.end() || bound->channels.size() != clip.tracks.size() + clip.curves.size() ||
        bound->keys.size() != clip.tracks.size()) {
        return nullptr;
    }
    return &*bound;
}

void PoseMixer::Sample(const AnimationClip& clip, float time, float weight) {
    ClipBinding* binding = FindBinding(clip);
    if (!binding) return;
    auto channel = binding->channels.begin();
    auto key = binding->keys.begin();
    // A getter that ran since the binding was made may have made the mixer forget channels.
    const auto target = [&](std::optional<size_t> index) {
        return index && *index < m_Channels.size() ? &m_Channels[*index] : nullptr;
    };
    for (const TransformTrack& track : clip.tracks) {
        // The key and the channel move on even for a track without a target, or the later tracks
        // would read the wrong entries.
        size_t& last = *key++;
        if (Channel* bound = target(*channel++)) bound->Add(track.Evaluate(time, last), weight);
    }
    for (const FieldTrack& track : clip.curves) {
        if (Channel* bound = target(*channel++)) bound->Add({track.curve.Evaluate(time), 0, 0, 0}, weight);
    }
}

void PoseMixer::Apply() {
    // The transforms are asked for all at once, rather than waited for one after another.
    for (const Channel& channel : m_Channels) {
        if (channel.field || !(channel.driven || channel.weight > 0)) continue;
        if (const Object* target = channel.target.Get()) static_cast<const Transform*>(target)->Prefetch();
    }
    for (Channel& channel : m_Channels) {
        // A channel that has just lost its last clip is written once more: its weight is 0, so the
        // rest value fills it entirely. After that it is left alone.
        const bool wasDriven = std::exchange(channel.driven, channel.weight > 0);
        channel.pending = channel.driven || wasDriven;
        if (!channel.pending) continue;
        // Weight 0.25 of the value 8 over a rest of 4 gives 0.25 * 8 + 0.75 * 4 = 5. Weights that
        // add up to more than 1 are divided out below.
        if (channel.weight < 1) channel.Add(channel.rest, 1 - channel.weight);
        channel.value = std::exchange(channel.sum, {}) / std::exchange(channel.weight, 0);
    }
    // By index, and each value taken before it is written: a setter may do anything, also use this mixer.
    for (size_t i = 0; i < m_Placements.size(); ++i) {
        const Placement placement = m_Placements[i];
        const std::optional<size_t> any = placement.position   ? placement.position
                                          : placement.rotation ? placement.rotation
                                                               : placement.scale;
        if (!any || *any >= m_Channels.size()) continue;
        Transform* target = static_cast<Transform*>(m_Channels[*any].target.Get());
        // All three are taken before the target is checked, so that nothing stays pending for a
        // transform that is gone.
        const std::optional<Vector4> position = TakePending(placement.position);
        const std::optional<Vector4> rotation = TakePending(placement.rotation);
        const std::optional<Vector4> scale = TakePending(placement.scale);
        if (!target || !(position || rotation || scale)) continue;
        RunLogged([&] {
            // A part with no pending value is passed as nullopt. A weighted sum of quaternions is
            // shorter than unit length, so the rotation is normalized.
            target->SetLocalPlacement(
                position ? std::optional(Vector3(*position)) : std::nullopt,
                rotation ? std::optional(glm::normalize(Quaternion(rotation->w, rotation->x, rotation->y, rotation->z)))
                         : std::nullopt,
                scale ? std::optional(Vector3(*scale)) : std::nullopt);
        });
    }
    for (size_t i = 0; i < m_Channels.size(); ++i) {
        if (!m_Channels[i].field) continue;
        if (const std::optional<Vector4> value = TakePending(i); value && m_Channels[i].target) {
            RunLogged([&] { m_Channels[i].Write(*value); });
        }
    }
}

// Clears the flag as it hands the value out, so that an Apply nested in a setter and the outer one
// do not both write it. The range check covers channels that a Rebind has removed meanwhile.
std::optional<Vector4> PoseMixer::TakePending(std::optional<size_t> channel) {
    if (!channel || *channel >= m_Channels.size() || !std::exchange(m_Channels[*channel].pending, false)) return {};
    return m_Channels[*channel].value;
}

void PoseMixer::Discard() {
    // Leaves `driven` as it was, so a channel that gets no new sample still returns to rest at the
    // next Apply.
    for (Channel& channel : m_Channels) channel.sum = {}, channel.weight = 0;
}

void PoseMixer::Rebind() {
    m_Bindings.clear();
    // Living channels stay because they hold the rest values; made anew, they would take the
    // animated pose for their rest. Erasing shifts the indices, so the bindings are dropped and
    // the placements grouped again.
    std::erase_if(m_Channels, [](const Channel& channel) { return !channel.target; });
    GroupPlacements();
}

void PoseMixer::GroupPlacements() {
    m_Placements.clear();
    std::vector<const Object*> targets;  // Of each placement.
    for (size_t i = 0; i < m_Channels.size(); ++i) {
        const Channel& channel = m_Channels[i];
        if (channel.field) continue;
        const Object* target = channel.target.Get();
        auto found = std::ranges::find(targets, target);
        if (found == targets.end()) {
            targets.push_back(target);
            m_Placements.emplace_back();
            found = targets.end() - 1;
        }
        Placement& placement = m_Placements[found - targets.begin()];
        (channel.property == Position   ? placement.position
         : channel.property == Rotation ? placement.rotation
                                        : placement.scale) = i;
    }
}

PoseMixer::Binding PoseMixer::BindTracks(Transform& root, const AnimationClip& clip) {
    Binding binding;
    for (const TransformTrack& track : clip.tracks) {
        Transform* target = root.Find(track.path);
        // A missing target still takes up an entry, which keeps the binding in step with the
        // clip's tracks.
        binding.push_back(target ? std::optional(FindOrAdd({target, track.property})) : std::nullopt);
    }
    for (const FieldTrack& track : clip.curves) binding.push_back(BindField(root, track));
    return binding;
}

std::optional<size_t> PoseMixer::BindField(Transform& root, const FieldTrack& track) {
    const Transform* node = root.Find(track.path);
    if (!node) return std::nullopt;
    Object* target = &node->Owner();
    if (!track.component.empty()) target = node->Owner().GetComponent(track.component);
    if (!target) return std::nullopt;

    const auto field = FieldPath::Resolve(target->GetType(), track.field);
    // Void stands for a path that did not resolve, so the test below covers both that and a kind
    // that cannot be blended.
    const Slot::Kind kind = field ? field->GetSlot().kind : Slot::Kind::Void;
    if (kind != Slot::Kind::Number && kind != Slot::Kind::Integer && kind != Slot::Kind::Bool) {
        Log::Error("{0} has no number or flag \"{1}\" to animate", target->GetType().Name(), track.field);
        return std::nullopt;
    }
    return FindOrAdd({.target = target, .fieldName = track.field, .field = std::make_shared<FieldPath>(*field)});
}

size_t PoseMixer::FindOrAdd(Channel wanted) {
    const auto found = std::ranges::find_if(m_Channels, [&](const Channel& each) {
        // Clips that animate the same thing get the same channel, which is what lets them blend.
        // The field name tells a field from a transform's property, for which it is empty.
        return each.target == wanted.target && each.property == wanted.property && each.fieldName == wanted.fieldName;
    });
    if (found != m_Channels.end()) return found - m_Channels.begin();
    // Read once, when the channel is made, so this must happen before a clip has changed the
    // value.
    wanted.rest = wanted.Read();
    m_Channels.push_back(std::move(wanted));
    GroupPlacements();
    return m_Channels.size() - 1;
}

}  // namespace noxa
