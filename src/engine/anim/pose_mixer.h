#pragma once

#include <optional>

#include "engine/anim/animation_clip.h"
#include "engine/reflect/field_path.h"
#include "engine/scene/transform.h"

namespace noxa {

/// Blends samples of clips and writes them to the objects below a root.
///
/// A clip's paths are looked up when it is first sampled; what is missing then is left out. Each thing that is
/// animated remembers the value that it had: that fills up weights that add to less than 1, and comes back when no
/// clip drives it any more.
class PoseMixer {
public:
    void Add(Transform& root, const AnimationClip& clip, float time, float weight);
    /// `Add` in two steps: the first looks the clip's paths up if they have not been, and may run getters; the second
    /// only samples the clip, and touches nothing but this mixer, so mixers may sample on several threads at once.
    void Bind(Transform& root, const AnimationClip& clip);
    void Sample(const AnimationClip& clip, float time, float weight);
    /// Writes what has been added since the last call. A field's setter may do anything, also use this mixer.
    void Apply();
    /// Forgets what has been added since the last `Apply`, as a pose that is not to be written.
    void Discard();
    /// Makes clips look their paths up again.
    void Rebind();

private:
    struct Channel {
        bool IsRotation() const { return !field && property == TransformTrack::Property::Rotation; }
        Vector4 Read() const;
        void Write(Vector4 value) const;
        void Add(Vector4 value, float share);

        Ref<Object> target;
        TransformTrack::Property property{};
        std::string fieldName;
        std::shared_ptr<const FieldPath> field;  // Null for a transform's property.
        Vector4 rest, sum;
        Vector4 value;  // To be written.
        float weight = 0;
        bool driven = false;
        bool pending = false;
    };

    /// The channels that move one transform, which is then placed once for all of them.
    struct Placement {
        std::optional<size_t> position, rotation, scale;
    };

    /// The channel of each track of a clip and then of each curve, or none.
    using Binding = std::vector<std::optional<size_t>>;

    Binding BindTracks(Transform& root, const AnimationClip& clip);
    std::optional<size_t> BindField(Transform& root, const FieldTrack& track);
    size_t FindOrAdd(Channel wanted);
    void GroupPlacements();
    /// The value of a channel that is still to be written, which it then no longer is.
    std::optional<Vector4> TakePending(std::optional<size_t> channel);

    struct ClipBinding {
        int32_t clip;  // The id, so that it keeps no clip loaded.
        Binding channels;
        std::vector<size_t> keys;  // Where each track was sampled last.
    };
    /// The binding of a clip that is bound as it is now, or null.
    ClipBinding* FindBinding(const AnimationClip& clip);

    std::vector<Channel> m_Channels;
    std::vector<Placement> m_Placements;
    std::vector<ClipBinding> m_Bindings;  // Few: the clips of one controller.
};

}  // namespace noxa
