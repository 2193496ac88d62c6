/*
 * Writes baked values and assets into live objects by property path. Two tables, one for text and
 * one for loaded assets, map a path to a function that checks the target's kind, converts the
 * input and calls the field, member function or free function named in the table. A path that is
 * in neither table's reach falls back to a field lookup through reflection. The two routes differ
 * in how they fail: a table setter lets its error reach the caller, while the reflection route
 * logs it.
 */
#include "world/streaming/property_setters.h"

#include <unordered_map>

#include "engine/anim/animator.h"
#include "engine/core/text.h"
#include "engine/gfx/renderers/lens_flare.h"
#include "engine/gfx/renderers/lod_group.h"
#include "engine/gfx/renderers/mesh_renderer.h"
#include "engine/gfx/resources/mesh.h"
#include "engine/gfx/resources/texture.h"
#include "engine/gfx/shading/material.h"
#include "engine/gui/rect_transform.h"
#include "engine/nav/off_mesh_link.h"
#include "engine/reflect/field_path.h"
#include "rendering/lights/point_lights.h"
#include "rendering/globals/shader_variable_manager.h"
#include "world/streaming/converter.h"
#include "world/streaming/virtual_asset.h"

namespace noxa {
namespace {

using Text = std::string_view;

/// A setter and the kind of object that it applies to.
template <class Input>
struct Setter {
    // `set` checks the kind of the object itself and does not consult `target`, which serves the
    // listing in `PathsWithSetters`.
    void (*set)(Object&, Input);
    const Type& (*target)();
};
using ValueSetter = Setter<Text>;
using AssetSetter = Setter<const DS_VirtualAsset&>;

/// Far more materials, or renderers in a level, than any real object has.
constexpr int kMaxSlots = 4096;

// Picks the conversion from the type of the field or parameter. A bool is true for "1" alone, so
// "true" reads as false here, unlike in `ConvertForField`. Whatever is not listed, such as
// integers and enumerations, goes through an integer and a cast.
template <class T>
T Read(Text text) {
    if constexpr (std::is_same_v<T, bool>) return text == "1";
    else if constexpr (std::is_same_v<T, std::string>) return std::string(text);
    else if constexpr (std::is_same_v<T, float>) return DS_Converter::ToNumber(text);
    else if constexpr (std::is_same_v<T, Color>) return DS_Converter::ToColor(text);
    else if constexpr (std::is_same_v<T, Vector2>) return DS_Converter::ToVector2(text);
    else if constexpr (std::is_same_v<T, Vector3>) return DS_Converter::ToVector3(text);
    else if constexpr (std::is_same_v<T, Vector4>) return DS_Converter::ToVector4(text);
    else if constexpr (std::is_same_v<T, Quaternion>) return DS_Converter::ToQuaternion(text);
    else return static_cast<T>(DS_Converter::ToInteger(text));
}

// Checked before anything is resized, so a damaged text cannot demand a huge allocation. 0 and
// 4096 are both accepted; -1 and 4097 throw, and `ApplyValues` logs the error and goes on with the
// next value.
size_t ReadSlotCount(Text text) {
    const int count = Read<int>(text);
    if (count < 0 || count > kMaxSlots) throw Error(Format("{0} is no sensible count", count));
    return count;
}

// A setter is a field, a member function that takes the value, or a function that takes the text or the asset.
template <class Owner, class T>
    requires(!std::is_function_v<T>)
void Apply(std::type_identity_t<Owner>& target, T Owner::*field, Text text) {
    target.*field = Read<T>(text);
}

// Here and in the field overload, `Owner` is deduced from the member pointer alone. That lets a
// `MeshRenderer` target be used with a member of `Renderer`. The constraint on the field overload
// is needed because `T Owner::*` would match member functions too. Reference and const are
// stripped from the parameter type, so that a setter taking a const string reference still reads a
// plain string.
template <class Owner, class T>
void Apply(std::type_identity_t<Owner>& target, void (Owner::*setter)(T), Text text) {
    (target.*setter)(Read<std::remove_cvref_t<T>>(text));
}

// Both types come from the signature of the function, and the same overload thus serves text and
// assets.
template <class Target, class Input>
void Apply(std::type_identity_t<Target>& target, void (*setter)(Target&, Input), std::type_identity_t<Input> input) {
    setter(target, input);
}

// Turns a typed setting into a function with the uniform signature that the tables need. The cast
// accepts derived kinds, so an entry for `Component` covers any component, and an object of
// another kind is left alone without a message.
template <class Target, auto Setting, class Input = Text>
void SetOn(Object& object, Input input) {
    auto* target = dynamic_cast<Target*>(&object);
    if (!target) return;
    Apply(*target, Setting, input);
    // Runs after every table setting on this target, the weather texture included, whether or not
    // the path concerns fog. A field that is written by reflection does not come through here.
    if constexpr (std::is_same_v<Target, ShaderVariableManager>) target->UpdateFogInfo();
}

// Pairs the function with its kind, so that the check in `SetOn` and the kind that is listed
// cannot drift apart.
template <class Target, auto Setting, class Input = Text>
constexpr Setter<Input> Set{SetOn<Target, Setting, Input>, TypeOf<Target>};

// Destroys the whole object, not just the component, and ignores the text. The key must name
// "Transform", as `SetOn` passes over any other target.
void DestroyOwner(Transform& transform, Text) {
    transform.Owner().Destroy();
}

// Shrinking drops the last materials, growing adds empty slots. `SetMaterial` fills only slots
// that exist, so the count has to be set first; within one key it is, because values are applied
// before assets.
void ResizeMaterials(MeshRenderer& renderer, Text text) {
    const size_t count = ReadSlotCount(text);
    std::vector<Ref<Material>> materials = renderer.OwnMaterials();
    materials.resize(count);
    renderer.SetOwnMaterials(std::move(materials));
}

/// "2|0.5|3|0.1|0": the number of levels, then each one's transition height and number of empty renderer slots.
void RebuildLevels(LodGroup& group, Text text) {
    const std::vector<std::string> parts = text::Split(text, '|');
    const size_t count = ReadSlotCount(parts[0]);
    // Two parts per level follow the count. For "2|0.5|3|0.1|0" that needs 5 parts: level 0 reads
    // parts 1 and 2, giving height 0.5 and 3 slots, and level 1 reads parts 3 and 4, giving 0.1
    // and none.
    if (parts.size() < 2 * count + 1) throw Error(Format("\"{0}\" has fewer than {1} levels", text, count));

    // All changes go to a copy, so a malformed part that throws midway leaves the group as it was.
    // Levels that exist already keep their other settings.
    std::vector<LodLevel> levels = group.Levels();
    levels.resize(count);
    for (size_t i = 0; i < count; ++i) {
        levels[i].transitionHeight = Read<float>(parts[2 * i + 1]);
        // Renderers that a level held before are discarded, even when the number of slots stays
        // the same.
        levels[i].renderers.assign(ReadSlotCount(parts[2 * i + 2]), nullptr);
    }
    group.SetLevels(std::move(levels));
}

// Inactive children are included, since their links would otherwise keep the positions from before
// the piece was moved.
void UpdateLinkPositions(SceneObject& object, Text) {
    for (OffMeshLink* link : object.GetComponentsInChildren<OffMeshLink>(Inactive::Include)) link->UpdatePositions();
}

template <int Index>
void SetLightParameter(NoxaScenePointLighting& light, Text text) {
    light._lightParams[Index] = Read<float>(text);
}

const std::unordered_map<Text, ValueSetter>& ValueSetters() {
    using Globals = ShaderVariableManager;
    // Built on the first call, so it does not depend on the order in which static objects of
    // different files are initialized. The keys are views of string literals, which live as long
    // as the program. A path found here never reaches reflection, even if the target is of another
    // kind: "m_Color" on anything but a `LensFlare` does nothing.
    static const std::unordered_map<Text, ValueSetter> setters{
        {"m_Layer", Set<SceneObject, &SceneObject::SetLayer>},
        {"m_Name", Set<SceneObject, &SceneObject::SetName>},
        {"m_IsActive", Set<SceneObject, &SceneObject::SetActive>},
        {"m_StaticEditorFlags", Set<SceneObject, &SceneObject::isStatic>},
        {"m_TagString", Set<SceneObject, &SceneObject::SetTag>},
        {"m_Enabled", Set<Component, &Component::SetEnabled>},
        {"!Destroy", Set<Transform, DestroyOwner>},
        {"m_RootOrder", Set<Transform, &Transform::SetSiblingIndex>},
        {"m_LocalPosition", Set<Transform, &Transform::SetLocalPosition>},
        {"m_LocalRotation", Set<Transform, &Transform::SetLocalRotation>},
        {"m_LocalScale", Set<Transform, &Transform::SetLocalScale>},
        {"m_AnchoredPosition", Set<RectTransform, &RectTransform::SetAnchoredPosition>},
        {"m_SizeDelta", Set<RectTransform, &RectTransform::SetSizeDelta>},
        {"m_AnchorMin", Set<RectTransform, &RectTransform::SetAnchorMin>},
        {"m_AnchorMax", Set<RectTransform, &RectTransform::SetAnchorMax>},
        {"m_Pivot", Set<RectTransform, &RectTransform::SetPivot>},
        {"m_ReflectionProbeUsage", Set<MeshRenderer, &Renderer::reflectionProbeUsage>},
        {"m_DynamicOccludee", Set<MeshRenderer, &Renderer::allowOcclusionWhenDynamic>},
        {"m_ReceiveShadows", Set<MeshRenderer, &Renderer::receiveShadows>},
        {"m_CastShadows", Set<MeshRenderer, &Renderer::shadowCastingMode>},
        {"m_Materials.Array.size", Set<MeshRenderer, ResizeMaterials>},
        {"m_LightProbeUsage", Set<MeshRenderer, &Renderer::lightProbeUsage>},
        {"m_PreserveUVs", {[](Object&, Text) {}, TypeOf<MeshRenderer>}},
        {"m_Brightness", Set<LensFlare, &LensFlare::brightness>},
        {"m_Color", Set<LensFlare, &LensFlare::color>},
        {"m_LODs.Array", Set<LodGroup, RebuildLevels>},
        {"m_LocalReferencePoint", Set<LodGroup, &LodGroup::localReferencePoint>},
        {"m_Size", Set<LodGroup, &LodGroup::size>},
        {"m_Activated", Set<OffMeshLink, &OffMeshLink::SetActivated>},
        {"OffMeshLink.UpdatePositions", Set<SceneObject, UpdateLinkPositions>},
        {"_actorDirIntensity", Set<Globals, &Globals::_actorDirIntensity>},
        {"_originalLightColor", Set<Globals, &Globals::_originalLightColor>},
        {"_originalAmbientColor", Set<Globals, &Globals::_originalAmbientColor>},
        {"_isOriginalMarked", Set<Globals, &Globals::_isOriginalMarked>},
        {"_isLightMarked", Set<Globals, &Globals::_isLightMarked>},
        {"_originalLightIntensity", Set<Globals, &Globals::_originalLightIntensity>},
        {"g_fogCoef", Set<Globals, &Globals::g_fogCoef>},
        {"_fogColor", Set<Globals, &Globals::_fogColor>},
        {"_fogColor2", Set<Globals, &Globals::_fogColor2>},
        {"_fogColor3", Set<Globals, &Globals::_fogColor3>},
        {"_originalFogColor1", Set<Globals, &Globals::_originalFogColor1>},
        {"_originalFogColor2", Set<Globals, &Globals::_originalFogColor2>},
        {"_originalFogColor3", Set<Globals, &Globals::_originalFogColor3>},
        {"_originalFogInfo", Set<Globals, &Globals::_originalFogInfo>},
        {"_originalFogDir", Set<Globals, &Globals::_originalFogDir>},
        {"_skyboxFogColor", Set<Globals, &Globals::_skyboxFogColor>},
        {"_fogDir", Set<Globals, &Globals::_fogDir>},
        {"g_fogInfo", Set<Globals, &Globals::g_fogInfo>},
        {"g_envInfo", Set<Globals, &Globals::g_envInfo>},
        {"_weatherInfo", Set<Globals, &Globals::_weatherInfo>},
        {"_lightParams.x", Set<NoxaScenePointLighting, SetLightParameter<0>>},
        {"_lightParams.y", Set<NoxaScenePointLighting, SetLightParameter<1>>},
        {"_lightParams.z", Set<NoxaScenePointLighting, SetLightParameter<2>>},
    };
    return setters;
}

void SetMesh(MeshFilter& filter, const DS_VirtualAsset& asset) {
    filter.SetOwnMesh(asset.GetAsset<Mesh>());
}

// The index is a template argument because the table stores plain function pointers, which cannot
// carry a captured index.
template <size_t Index>
void SetMaterial(Renderer& renderer, const DS_VirtualAsset& asset) {
    std::vector<Ref<Material>> materials = renderer.OwnMaterials();
    // With one slot, index 0 is replaced and index 1 is passed over; the list does not grow.
    if (Index < materials.size()) materials[Index] = asset.GetAsset<Material>();
    renderer.SetOwnMaterials(std::move(materials));
}

void SetFlare(LensFlare& flare, const DS_VirtualAsset& asset) {
    flare.flare = asset.GetAsset<Flare>();
}

void SetController(Animator& animator, const DS_VirtualAsset& asset) {
    animator.SetController(asset.GetAsset<AnimatorController>());
}

void SetWeatherTexture(ShaderVariableManager& globals, const DS_VirtualAsset& asset) {
    globals._weatherCtrlTex = asset.GetAsset<Texture>();
}

const std::unordered_map<Text, AssetSetter>& AssetSetters() {
    using Loaded = const DS_VirtualAsset&;
    // The third argument of `Set` makes the setter take the loaded asset instead of a text. As in
    // the other table, a path that is present here does not fall back to reflection.
    static const std::unordered_map<Text, AssetSetter> setters{
        {"m_Mesh", Set<MeshFilter, SetMesh, Loaded>},
        {"m_Materials.Array.data[0]", Set<Renderer, SetMaterial<0>, Loaded>},
        {"m_Materials.Array.data[1]", Set<Renderer, SetMaterial<1>, Loaded>},
        {"m_Flare", Set<LensFlare, SetFlare, Loaded>},
        {"m_Controller", Set<Animator, SetController, Loaded>},
        {"_weatherCtrlTex", Set<ShaderVariableManager, SetWeatherTexture, Loaded>},
    };
    return setters;
}

// Values arrive as text or as an asset's object. For a bool field only the texts "true" and "1"
// give true, and everything else, even an object, gives false. The text "7" becomes the integer 7
// for an integer or enumeration field. Text that does not parse as an integer stays as it is, and
// the outcome is left to the field's `Set`.
Value ConvertForField(const Value& value, const Slot& field) {
    const auto* text = value.Peek<std::string>();
    if (field.kind == Slot::Kind::Bool) return text && (*text == "true" || *text == "1");
    if (text && field.kind == Slot::Kind::Number) return static_cast<double>(Read<float>(*text));
    if (text && (field.kind == Slot::Kind::Integer || field.kind == Slot::Kind::Enum)) {
        if (const auto number = text::ParseInt64(*text)) return *number;
    }
    return value;
}

void SetPropertyByReflection(Object& target, Text path, const Value& value) {
    const auto field = FieldPath::Resolve(target.GetType(), path);
    if (!field) return;
    // The conversion is inside the block as well, so a standard exception from a malformed number
    // is logged like one from the assignment, and the remaining modifications still run.
    try {
        field->Set(ToValue(&target), ConvertForField(value, field->GetSlot()));
    } catch (const std::exception& error) {
        Log::Error("DS_Modifications>> SetPropertyByReflection>> Exception = " + ErrorText::Of(error).ToString());
    }
}

}  // namespace

std::vector<ModifiablePath> PathsWithSetters() {
    std::vector<ModifiablePath> paths;
    for (const auto& [path, setter] : ValueSetters()) paths.push_back({std::string(path), &setter.target(), false});
    for (const auto& [path, setter] : AssetSetters()) paths.push_back({std::string(path), &setter.target(), true});
    // The tables are unordered, so sorting by path is what keeps the listing the same from run to
    // run.
    std::ranges::sort(paths, {}, &ModifiablePath::path);
    return paths;
}

// The table takes precedence over a field of the same name. Errors from its setters pass through
// to the caller, so a direct caller has to catch them as `ApplyValues` does.
void ApplyModifiedValue(Object& target, std::string_view propertyPath, std::string_view text) {
    const auto setter = ValueSetters().find(propertyPath);
    if (setter == ValueSetters().end()) return SetPropertyByReflection(target, propertyPath, text);
    setter->second.set(target, text);
}

// Without a setter, the asset is passed on as a plain object, which `ConvertForField` leaves
// unchanged unless the field is a bool.
void ApplyModifiedAsset(Object& target, std::string_view propertyPath, const DS_VirtualAsset& asset) {
    const auto setter = AssetSetters().find(propertyPath);
    if (setter == AssetSetters().end()) return SetPropertyByReflection(target, propertyPath, ToValue(asset.GetAsset<Object>()));
    setter->second.set(target, asset);
}

}  // namespace noxa
