/*
 * Turns the skins and animations of a loaded glTF model into renderers and clips. ImportRig adds
 * the skinned renderers first, then settles the clip names, and then fills, configures and
 * finishes one clip for each animation. A channel's keys are read as vectors, cubic ones are cut
 * into straight pieces, and the values are converted to the engine's space and stored as flat
 * lists of floats.
 */
#include "engine/anim/model_rig.h"

#include <tiny_gltf.h>

#include "engine/anim/animator.h"
#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/reflect/serializer.h"
#include "engine/scene/scene_object.h"

namespace noxa {
namespace {

using Property = TransformTrack::Property;

/// Into how many straight pieces the cubic curve between two keys is cut.
constexpr int kCubicPieces = 8;

struct Keys {
    std::vector<float> times;
    std::vector<Vector4> values;
};

Transform& NodeAt(const ImportedModel& model, int index) {
    return GltfFile::At(model.nodes, index, "node")->GetTransform();
}

void AddSkin(const ImportedModel& model, const tinygltf::Node& node, SceneObject& object) {
    const tinygltf::Skin& skin = GltfFile::At(model.file.Model().skins, node.skin, "skin");
    auto& renderer = object.AddComponent<SkinnedMeshRenderer>();
    renderer.sharedMesh = GltfFile::At(model.meshes, node.mesh, "mesh");
    renderer.SetSharedMaterials(model.materials[node.mesh]);
    // Keeps the order of the skin's joints, since a glTF mesh refers to its joints by their
    // position in that list.
    for (const int joint : skin.joints) renderer.bones.emplace_back(NodeAt(model, joint));
    if (!skin.joints.empty()) renderer.rootBone = NodeAt(model, skin.skeleton >= 0 ? skin.skeleton : skin.joints[0]);
}

/// A cubic key is three values: the slope into it, itself, and the slope out of it.
Keys Straightened(const Keys& cubic) {
    // Needs at least one key, which ReadKeys has checked. The first key stands alone and each gap
    // adds kCubicPieces more, so 3 keys become 1 + 2 * 8 = 17.
    Keys keys{{cubic.times[0]}, {cubic.values[1]}};
    for (size_t key = 1; key < cubic.times.size(); ++key) {
        const float start = cubic.times[key - 1], seconds = cubic.times[key] - start;
        const Vector4 *from = &cubic.values[key * 3 - 3], *to = from + 3;
        for (int piece = 1; piece <= kCubicPieces; ++piece) {
            const float t = static_cast<float>(piece) / kCubicPieces, rest = 1 - t;
            // The last piece takes the key's own time, so that rounding cannot shift it.
            keys.times.push_back(piece == kCubicPieces ? cubic.times[key] : start + seconds * t);
            // The cubic Hermite curve: an eased blend of the two values plus the pull of the
            // slopes, which are per second and so are scaled by the gap. Halfway, at t = 0.5, that
            // is the middle of both values plus (slope out - slope in) * seconds / 8.
            keys.values.push_back(LerpUnclamped(from[1], to[1], t * t * (3 - 2 * t)) +
                                  (from[2] * rest - to[0] * t) * (seconds * t * rest));
        }
    }
    return keys;
}

Keys ReadKeys(const GltfFile& file, const tinygltf::AnimationSampler& sampler) {
    Keys keys{.values = file.ReadVectors(sampler.output)};
    for (const Vector4& time : file.ReadVectors(sampler.input)) keys.times.push_back(time.x);
    const bool cubic = sampler.interpolation == "CUBICSPLINE";
    // Four times need 4 values, or 12 if the curve is cubic. Straightened indexes the lists
    // without looking, so this has to come first.
    if (keys.times.empty() || keys.values.size() != keys.times.size() * (cubic ? 3 : 1)) {
        throw Error("An animation of the model does not have a value for each of its times");
    }
    return cubic ? Straightened(keys) : keys;
}

void AppendValue(TransformTrack& track, Vector4 value) {
    if (track.property == Property::Rotation) {
        // The file stores x, y, z, w, but the constructor takes w first. Interpolated cubic values
        // are not of unit length, hence the normalizing.
        const Quaternion turn = glm::normalize(GltfFile::ToOurSpace(Quaternion(value.w, value.x, value.y, value.z)));
        track.values.insert(track.values.end(), {turn.x, turn.y, turn.z, turn.w});
    } else {
        const Vector3 ours =
            track.property == Property::Position ? GltfFile::ToOurSpace(Vector3(value)) : Vector3(value);
        track.values.insert(track.values.end(), {ours.x, ours.y, ours.z});
    }
}

std::optional<Property> PropertyOf(const tinygltf::AnimationChannel& channel) {
    if (channel.target_path == "translation") return Property::Position;
    if (channel.target_path == "rotation") return Property::Rotation;
    if (channel.target_path == "scale") return Property::Scale;
    return std::nullopt;
}

void FillClip(AnimationClip& clip, const ImportedModel& model, const tinygltf::Animation& animation) {
    for (const tinygltf::AnimationChannel& channel : animation.channels) {
        const auto property = PropertyOf(channel);
        // Skips channels that drive something other than a transform, such as morph weights, and
        // those without a target node.
        if (!property || channel.target_node < 0) continue;
        const auto& sampler = GltfFile::At(animation.samplers, channel.sampler, "animation sampler");
        Keys keys = ReadKeys(model.file, sampler);

        // The path is made relative to the root by cutting off the root's own path and one
        // separator, so the node must lie below the root.
        TransformTrack track{
            .path = NodeAt(model, channel.target_node).Owner().Path().substr(model.root.Path().size() + 1),
            .property = *property,
            .times = std::move(keys.times),
            .stepped = sampler.interpolation == "STEP"};
        for (const Vector4& value : keys.values) AppendValue(track, value);
        clip.tracks.push_back(std::move(track));
    }
}

}  // namespace

void ImportRig(const ImportedModel& model, ImportSink& sink) {
    const tinygltf::Model& gltf = model.file.Model();
    for (size_t index = 0; index < gltf.nodes.size(); ++index) {
        const tinygltf::Node& node = gltf.nodes[index];
        if (node.skin >= 0 && node.mesh >= 0) AddSkin(model, node, *model.nodes[index]);
    }

    // Names are settled for all animations before any clip is made, because the settings are
    // checked against the whole list. An unnamed animation at index 2 becomes "Clip2".
    std::vector<std::string> names;
    for (size_t index = 0; index < gltf.animations.size(); ++index) {
        const std::string& name = gltf.animations[index].name;
        names.push_back(name.empty() ? Format("Clip{0}", index) : name);
    }
    if (const Json* clips = model.settings.Find("clips")) {
        for (const auto& [name, settings] : clips->GetMembers()) ModelImporter::CheckName("clip", name, names);
    }

    for (size_t index = 0; index < gltf.animations.size(); ++index) {
        const tinygltf::Animation& animation = gltf.animations[index];
        const std::string& name = names[index];
        auto& clip = Create<AnimationClip>();
        sink.AddPart(name, clip);
        FillClip(clip, model, animation);
        // Loaded on top of what the file gave, and before Finish, so that Finish sees the final
        // clip. Animations that share a name share these settings.
        if (const Json* settings = model.settings["clips"].Find(name)) {
            sink.Loader().Load(*settings, ToValue(clip), "clips." + name);
        }
        clip.Finish();
    }
    if (!gltf.animations.empty()) model.root.AddComponent<Animator>();
}

}  // namespace noxa
