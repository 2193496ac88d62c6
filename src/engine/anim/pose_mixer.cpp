#include "engine/anim/pose_mixer.h"

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"

namespace noxa {

using enum TransformTrack::Property;

Vector4 PoseMixer::Channel::Read() const {
    if (field) {
        const Value value = field->Get(Value(target));
        return Vector4(value.IsNumeric() ? FromValue<float>(value) : value.IsTruthy(), 0, 0, 0);
    }
    const auto& transform = static_cast<const Transform&>(*target);
    if (property != Rotation) return {property == Position ? transform.LocalPosition() : transform.LocalScale(), 0};
    const Quaternion rotation = transform.LocalRotation();
    return {rotation.x, rotation.y, rotation.z, rotation.w};
}

void PoseMixer::Channel::Write(Vector4 value) const {
    if (field) {
        // A setter may re-enter the mixer and move this channel.
        const auto path = field;
        path->Set(Value(target), path->GetSlot().kind == Slot::Kind::Bool ? Value(value.x >= 0.5f) : Value(value.x));
        return;
    }
    auto& transform = static_cast<Transform&>(*target);
    switch (property) {
        case Position: return transform.SetLocalPosition(Vector3(value));
        case Scale: return transform.SetLocalScale(Vector3(value));
        case Rotation:
            return transform.SetLocalRotation(glm::normalize(Quaternion(value.w, value.x, value.y, value.z)));
    }
}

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
    auto bound = std::ranges::find(m_Bindings, clip.InstanceId(), &ClipBinding::clip);
    if (bound == m_Bindings.end()) bound = m_Bindings.insert(bound, {clip.InstanceId(), {}});
    bound->channels = std::move(channels);
}

const PoseMixer::Binding* PoseMixer::FindBinding(const AnimationClip& clip) const {
    const auto bound = std::ranges::find(m_Bindings, clip.InstanceId(), &ClipBinding::clip);
    if (bound == m_Bindings.end() || bound->channels.size() != clip.tracks.size() + clip.curves.size()) return nullptr;
    return &bound->channels;
}

void PoseMixer::Sample(const AnimationClip& clip, float time, float weight) {
    const Binding* binding = FindBinding(clip);
    if (!binding) return;
    auto channel = binding->begin();
    // A getter that ran since the binding was made may have made the mixer forget channels.
    const auto target = [&](std::optional<size_t> index) {
        return index && *index < m_Channels.size() ? &m_Channels[*index] : nullptr;
    };
    for (const TransformTrack& track : clip.tracks) {
        if (Channel* bound = target(*channel++)) bound->Add(track.Evaluate(time), weight);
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
    for (size_t i = 0; i < m_Channels.size(); ++i) {
        Channel& channel = m_Channels[i];
        const bool wasDriven = std::exchange(channel.driven, channel.weight > 0);
        if (!channel.driven && !wasDriven) continue;
        if (channel.weight < 1) channel.Add(channel.rest, 1 - channel.weight);
        const Vector4 value = std::exchange(channel.sum, {}) / std::exchange(channel.weight, 0);
        if (channel.target) RunLogged([&] { channel.Write(value); });
    }
}

void PoseMixer::Rebind() {
    m_Bindings.clear();
    std::erase_if(m_Channels, [](const Channel& channel) { return !channel.target; });
}

PoseMixer::Binding PoseMixer::BindTracks(Transform& root, const AnimationClip& clip) {
    Binding binding;
    for (const TransformTrack& track : clip.tracks) {
        Transform* target = root.Find(track.path);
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
    const Slot::Kind kind = field ? field->GetSlot().kind : Slot::Kind::Void;
    if (kind != Slot::Kind::Number && kind != Slot::Kind::Integer && kind != Slot::Kind::Bool) {
        Log::Error("{0} has no number or flag \"{1}\" to animate", target->GetType().Name(), track.field);
        return std::nullopt;
    }
    return FindOrAdd({.target = target, .fieldName = track.field, .field = std::make_shared<FieldPath>(*field)});
}

size_t PoseMixer::FindOrAdd(Channel wanted) {
    const auto found = std::ranges::find_if(m_Channels, [&](const Channel& each) {
        return each.target == wanted.target && each.property == wanted.property && each.fieldName == wanted.fieldName;
    });
    if (found != m_Channels.end()) return found - m_Channels.begin();
    wanted.rest = wanted.Read();
    m_Channels.push_back(std::move(wanted));
    return m_Channels.size() - 1;
}

}  // namespace noxa
