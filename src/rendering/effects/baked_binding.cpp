/*
 * Writes the values of animation curves to the properties of objects, renderers' materials and
 * particle systems. A group's Prepare resolves each binding once, to a shader property, an entry
 * in a table of setters or a reflected field, and marks as skipped those that lack a curve, a part
 * of the path or a fitting field. Evaluate relies on these results, so it must come later. In each
 * pass NeedUpdate decides whether a binding is due and may wrap the time; then the curves fill in
 * the binding's value and a write function passes it on. For materials and table entries that
 * value persists between passes, starting from what is captured at time 0.
 */
#include "rendering/effects/baked_binding.h"

#include "engine/core/service.h"
#include "engine/core/text.h"
#include "engine/gfx/renderers/renderer.h"
#include "engine/gui/rect_transform.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/scene_object.h"

namespace noxa {

/// A property that has a setter of its own, which is much faster than one by name.
struct BakedProperty {
    PropertySetterType setter;
    std::string_view path;  ///< Its first parts, joined by dots.
    // FindProperty tests the target against this type, which is what makes the static casts in
    // capture and write valid.
    const Type& (*targetType)();
    Vector4 (*capture)(Object&);  ///< Null if every component comes from a curve.
    void (*write)(Object&, Vector4);
};

namespace {

using Setter = PropertySetterType;
using ValueType = SerializedPropertyType;

constexpr std::string_view kUnsupported = "EffectAnimCurveUtility>> 不支持的属性类型！Name = {0} ";

// The Widen overloads bring every kind of value to four components, so that curves can fill them
// by index; Narrow goes the other way.
Vector4 Widen(Vector2 v) {
    return {v, 0, 0};
}
Vector4 Widen(Vector3 v) {
    return {v, 0};
}
Vector4 Widen(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}

template <class V>
V Narrow(Vector4 v) {
    if constexpr (std::is_same_v<V, Quaternion>) {
        // The quaternion is built with w first, while curves and Vector4 hold it last.
        return {v.w, v.x, v.y, v.z};
    } else {
        return V(v);
    }
}

// Builds an entry from a getter and a setter. The getter's return type decides how many components
// reach the setter, and its result at time 0 supplies those that have no curve.
template <class T, auto Get, auto Set>
constexpr BakedProperty Placement(Setter setter, std::string_view path) {
    using V = std::invoke_result_t<decltype(Get), T&>;
    return {setter, path, &TypeOf<T>, [](Object& target) { return Widen((static_cast<T&>(target).*Get)()); },
            [](Object& target, Vector4 v) { (static_cast<T&>(target).*Set)(Narrow<V>(v)); }};
}

// Captures and writes one of the two colours of the start colour, leaving the other as it is.
template <Color MinMaxGradient::*Which>
constexpr BakedProperty StartColor(std::string_view path) {
    return {Setter::ParticleSystem, path, &TypeOf<ParticleSystem>,
            [](Object& target) { return (static_cast<ParticleSystem&>(target).main.startColor.*Which).ToVector(); },
            [](Object& target, Vector4 v) { static_cast<ParticleSystem&>(target).main.startColor.*Which = Color::FromVector(v); }};
}

// Writes the x component alone, to the curve's constantMax, so there is nothing to capture.
template <auto Module, auto Curve>
constexpr BakedProperty Multiplier(std::string_view path) {
    return {Setter::ParticleSystem, path, &TypeOf<ParticleSystem>, nullptr,
            [](Object& target, Vector4 v) { (static_cast<ParticleSystem&>(target).*Module.*Curve).constantMax = v.x; }};
}

/// A part of a particle setting that is known, but has no effect.
constexpr BakedProperty Ignored(std::string_view path) {
    // The empty write still counts as a match, so WriteProperty succeeds and no error is logged
    // for such a path.
    return {Setter::ParticleSystem, path, &TypeOf<ParticleSystem>, nullptr, [](Object&, Vector4) {}};
}

using T = Transform;
using R = RectTransform;
using P = ParticleSystem;

// The first that matches counts.
constexpr BakedProperty kProperties[] = {
    {Setter::SceneObject, "m_IsActive", &TypeOf<SceneObject>, nullptr,
     [](Object& target, Vector4 v) { static_cast<SceneObject&>(target).SetActive(v.x > 0); }},
    {Setter::Component, "m_Enabled", &TypeOf<Component>, nullptr,
     [](Object& target, Vector4 v) { static_cast<Component&>(target).SetEnabled(v.x == 1); }},
    Placement<T, &T::LocalPosition, &T::SetLocalPosition>(Setter::Transform, "m_LocalPosition"),
    Placement<T, &T::LocalScale, &T::SetLocalScale>(Setter::Transform, "m_LocalScale"),
    Placement<T, &T::LocalEulerAngles, &T::SetLocalEulerAngles>(Setter::Transform, "m_LocalEulerAngles"),
    Placement<T, &T::LocalEulerAngles, &T::SetLocalEulerAngles>(Setter::Transform, "m_LocalEulerAnglesHint"),
    Placement<T, &T::LocalRotation, &T::SetLocalRotation>(Setter::Transform, "m_LocalRotation"),
    Placement<R, &R::AnchoredPosition, &R::SetAnchoredPosition>(Setter::Transform, "m_AnchoredPosition"),
    Placement<R, &R::AnchoredPosition, &R::SetAnchoredPosition>(Setter::RectTransform, "m_AnchoredPosition"),
    Placement<R, &R::AnchorMin, &R::SetAnchorMin>(Setter::RectTransform, "m_AnchorMin"),
    Placement<R, &R::AnchorMax, &R::SetAnchorMax>(Setter::RectTransform, "m_AnchorMax"),
    StartColor<&MinMaxGradient::colorMin>("InitialModule.startColor.minColor"),
    StartColor<&MinMaxGradient::colorMax>("InitialModule.startColor.maxColor"),
    Multiplier<&P::main, &ParticleMain::startSize>("InitialModule.startSize.scalar"),
    Multiplier<&P::main, &ParticleMain::startRotation>("InitialModule.startRotation.scalar"),
    Multiplier<&P::emission, &ParticleEmission::rateOverTime>("EmissionModule.rateOverTime.scalar"),
    Multiplier<&P::emission, &ParticleEmission::rateOverDistance>("EmissionModule.rateOverDistance.scalar"),
    Ignored("InitialModule.startColor"),
    Ignored("InitialModule.startSize"),
    Ignored("InitialModule.startRotation"),
    Ignored("EmissionModule.rateOverTime"),
    Ignored("EmissionModule.rateOverDistance"),
};

// Matches whole parts of the path, from its start. The added dot lets a path match that ends where
// the entry does, and keeps "m_LocalEulerAnglesHint" from matching "m_LocalEulerAngles".
// "InitialModule.startColor.minColor.r" finds its own entry because that stands before the shorter
// "InitialModule.startColor" in the table.
const BakedProperty* FindProperty(Setter setter, const std::vector<std::string>& parts, const Object& target) {
    const std::string path = text::Join(parts, ".") + ".";
    for (const BakedProperty& property : kProperties) {
        if (property.setter == setter && path.starts_with(property.path) && path[property.path.size()] == '.' &&
            target.GetType().Is(property.targetType())) {
            return &property;
        }
    }
    return nullptr;
}

/// Fields by name, looked up once for each type and path; also those that do not resolve.
struct ReflectedFields {
    const FieldPath* Find(const Type& type, const std::vector<std::string>& parts) {
        // A path that does not resolve leaves an empty optional behind, so the lookup is not
        // repeated. Map nodes do not move, so the returned pointer stays valid while other entries
        // are added.
        const auto [entry, added] = paths.try_emplace({&type, parts});
        if (added) entry->second = FieldPath::Resolve(type, parts);
        return entry->second ? &*entry->second : nullptr;
    }

    std::map<std::pair<const Type*, std::vector<std::string>>, std::optional<FieldPath>> paths;
};

Value Wrap(ValueType type, Vector4 v) {
    switch (type) {
        // Only exactly 1 is true: a curve that passes through 0.5 gives false there.
        case ValueType::Boolean: return v.x == 1;
        case ValueType::Color: return ToValue(Color::FromVector(v));
        case ValueType::Vector2: return ToValue(Vector2(v));
        case ValueType::Vector3: return ToValue(Vector3(v));
        case ValueType::Vector4: return ToValue(v);
        default: return double{v.x};
    }
}

// Needed just for kinds with several components, since a single one is replaced by its curve;
// hence there is no case for Boolean or Float.
Vector4 Unwrap(ValueType type, const Value& value) {
    switch (type) {
        case ValueType::Color: return FromValue<Color>(value).ToVector();
        case ValueType::Vector2: return Widen(FromValue<Vector2>(value));
        case ValueType::Vector3: return Widen(FromValue<Vector3>(value));
        default: return FromValue<Vector4>(value);
    }
}

/// Answers whether the binding has a setter.
bool PrepareField(FastAnimationBinding& binding, const AnimationPass& pass, const Object& target) {
    if (binding.ComponentCount() == 0 || binding.propertyType == ValueType::Quaternion) {
        Log::Error(std::string(kUnsupported) + "PropertyType = {1}", pass.animation.Name(),
                   binding.ComponentCount() > 0 ? "Quaternion" : ToText(binding.propertyType));
        return false;
    }
    binding.field = Service<ReflectedFields>().Find(target.GetType(), binding.propertyPaths);
    // A zero value is wrapped merely to ask the slot whether it takes this kind. A mismatch is
    // thus found once, here, and the binding is skipped from then on.
    return binding.field && binding.field->GetSlot().fit(Wrap(binding.propertyType, {})) != Fit::None;
}

// Goes through the reflected field that PrepareField found, which is why a binding that failed
// there must not get this far.
void WriteField(FastAnimationBinding& binding, const AnimationPass& pass, Object& target) {
    const Value root = ToValue(target);
    if (!binding.field->Reaches(root)) return;
    // The present value is read in every pass, so components without a curve follow changes made
    // elsewhere. If a Vector2 field holds (3, 5) and only x has a curve, which now gives 4, then
    // (4, 5) is written.
    if (binding.ComponentCount() > 1) binding.value = Unwrap(binding.propertyType, binding.field->Get(root));
    binding.Evaluate(pass, false);
    binding.field->Set(root, Wrap(binding.propertyType, binding.value));
}

// Writes into the group's block, not yet to the renderer. Answers false for kinds that a material
// cannot take here, which the caller logs.
bool WriteMaterialValue(FastAnimationBinding& binding, const AnimationPass& pass, PropertyBlock& block) {
    const ValueType type = binding.propertyType;
    if (type != ValueType::Float && type != ValueType::Color && type != ValueType::Vector4) return false;
    // Time 0 fills in all components, from the block and then from the curves. Later passes
    // evaluate just the changing ones and depend on the rest still being in the binding's value.
    if (pass.time == 0) binding.value = block.GetVector(binding.propertyID);
    binding.Evaluate(pass, pass.time != 0);
    if (type == ValueType::Float) {
        block.SetFloat(binding.propertyID, binding.value.x);
    } else if (type == ValueType::Color) {
        block.SetColor(binding.propertyID, Color::FromVector(binding.value));
    } else {
        block.SetVector(binding.propertyID, binding.value);
    }
    return true;
}

// Follows the same scheme as WriteMaterialValue, but through the table entry. Answers false when
// Prepare found no entry for the path.
bool WriteProperty(FastAnimationBinding& binding, const AnimationPass& pass, Object& target) {
    if (!binding.property) return false;
    if (pass.time == 0 && binding.property->capture) binding.value = binding.property->capture(target);
    binding.Evaluate(pass, pass.time != 0);
    binding.property->write(target, binding.value);
    return true;
}

// Reads the first part of the path without a test, because Prepare skips bindings whose path is
// empty.
void LogUnsupported(const FastAnimationBinding& binding, const AnimationPass& pass, Setter setter) {
    const bool placement = setter == Setter::Transform || setter == Setter::RectTransform;
    Log::Error(std::string(kUnsupported) + (placement ? "BindingKey = {1} propertyPath0 = {2}" : "BindingKey = {1}"),
               pass.animation.Name(), binding.bindingKey, binding.propertyPaths.front());
}

}  // namespace

void Describe(TypeBuilder<Setter>& type) {
    type.Constant("Default", Setter::Default)
        .Constant("Material", Setter::Material)
        .Constant("SceneObject", Setter::SceneObject)
        .Constant("Component", Setter::Component)
        .Constant("Transform", Setter::Transform)
        .Constant("ParticleSystem", Setter::ParticleSystem)
        .Constant("RectTransform", Setter::RectTransform);
}

void Describe(TypeBuilder<ValueType>& type) {
    type.Constant("Boolean", ValueType::Boolean)
        .Constant("Float", ValueType::Float)
        .Constant("Color", ValueType::Color)
        .Constant("Vector2", ValueType::Vector2)
        .Constant("Vector3", ValueType::Vector3)
        .Constant("Vector4", ValueType::Vector4)
        .Constant("Quaternion", ValueType::Quaternion);
}

// The members that Prepare and the passes fill in are not listed, so they are not stored and
// Prepare has to set them up again.
void FastAnimationBinding::Describe(TypeBuilder<FastAnimationBinding>& type) {
    using B = FastAnimationBinding;
    type.Field("bindingKey", &B::bindingKey, Stored)
        .Field("propertyPaths", &B::propertyPaths, Stored)
        .Field("curveIndexes", &B::curveIndexes, Stored)
        .Field("animLength", &B::animLength, Stored)
        .Field("cycleOffset", &B::cycleOffset, Stored)
        .Field("validLength", &B::validLength, Stored)
        .Field("curvesMask", &B::curvesMask, Stored)
        .Field("propertyType", &B::propertyType, Stored);
}

// Content may hold a number that is no enumerator; it falls through the switch and gives 0.
int FastAnimationBinding::ComponentCount() const {
    switch (propertyType) {
        case ValueType::Boolean:
        case ValueType::Float: return 1;
        case ValueType::Vector2: return 2;
        case ValueType::Vector3: return 3;
        case ValueType::Color:
        case ValueType::Vector4:
        case ValueType::Quaternion: return 4;
    }
    return 0;
}

bool FastAnimationBinding::FitsCurves(size_t curveCount) const {
    const int count = ComponentCount();
    if (std::ssize(curveIndexes) < count) return false;
    for (int i = 0; i < count; ++i) {
        // A single component needs its curve in any case. With several, one needs it if its mask
        // bit is set or an index is given: for a Vector3 with indexes 4, -1, 5 and mask 5, y needs
        // none and a pool of 6 curves is enough.
        const bool needsCurve = count == 1 || (curvesMask >> i & 1) || curveIndexes[i] != -1;
        // The cast turns a negative index into a huge one, so this one comparison rejects both
        // ends of the range.
        if (needsCurve && static_cast<size_t>(curveIndexes[i]) >= curveCount) return false;
    }
    return true;
}

bool FastAnimationBinding::NeedUpdate(AnimationPass& pass, bool& groupFinished) {
    if (cycleOffset < 0) {
        // A binding that plays once is still written in the first pass after its end, so that it
        // lands on its last value. With a validLength of 1, passes at 0.98 and 1.01 are written
        // and one at 1.03 is not. Time 0 clears the mark and starts it over.
        if (pass.time != 0 && outTime) return false;
        outTime = pass.time != 0 && validLength < pass.time;
        groupFinished &= outTime;
        return true;
    }
    // A loop never finishes, so it keeps its whole group being evaluated.
    groupFinished = false;
    const float cycle = animLength - cycleOffset;
    // Wraps into the part from cycleOffset to animLength. With an animLength of 2 and a
    // cycleOffset of 0.5, time 4 becomes 0.5 + fmod(3.5, 1.5) = 1. If the loop has no length, the
    // time stays at cycleOffset, and no division by zero takes place.
    if (pass.time > animLength) pass.time = cycleOffset + (cycle > 0 ? std::fmod(pass.time - cycleOffset, cycle) : 0);
    return pass.time <= validLength;
}

void FastAnimationBinding::Evaluate(const AnimationPass& pass, bool changingOnly) {
    const int count = ComponentCount();
    for (int i = 0; i < count; ++i) {
        // The mask matters only for several components; a single one is evaluated whenever it has
        // a curve. FitsCurves has made sure that a set bit comes with a valid index. Components
        // that are left out keep their value.
        const bool wanted = changingOnly && count > 1 ? curvesMask >> i & 1 : curveIndexes[i] != -1;
        if (wanted) value[i] = pass.curves[curveIndexes[i]].Evaluate(pass.time);
    }
}

void FastAnimationBindingGroup::Describe(TypeBuilder<FastAnimationBindingGroup>& type) {
    type.Field("setterType", &FastAnimationBindingGroup::setterType, Stored)
        .Field("bindings", &FastAnimationBindingGroup::bindings, Stored);
}

void FastAnimationBindingGroup::Prepare(const AnimationPass& pass, Object& target) {
    const bool isMaterial = setterType == Setter::Material;
    const auto* renderer = dynamic_cast<Renderer*>(&target);
    // Starts from the block that the renderer already has, so that setting the group's block later
    // does not drop the other properties in it.
    if (isMaterial && renderer) renderer->GetPropertyBlock(propertyBlock);

    for (FastAnimationBinding& binding : bindings) {
        // A material path needs a second part, which is the name of the shader property.
        binding.skipped = binding.propertyPaths.size() < (isMaterial ? 2 : 1) || !binding.FitsCurves(pass.curves.size());
        if (binding.skipped) {
            Log::Error("The binding \"{0}\" of {1} lacks a curve or a part of its path", binding.bindingKey, pass.animation.Name());
        } else if (isMaterial) {
            binding.propertyID = binding.propertyPaths[1];
        } else if (setterType == Setter::Default) {
            binding.skipped = !PrepareField(binding, pass, target);
        } else {
            // This may be null. Such a binding is not skipped, but is logged whenever it is due.
            binding.property = FindProperty(setterType, binding.propertyPaths, target);
        }
    }
}

void FastAnimationBindingGroup::Evaluate(AnimationPass& pass, Object& target) {
    // Assumes that the group has finished, until a binding that is still running clears it through
    // NeedUpdate. Skipped bindings have no say, so they cannot keep a group running.
    outTime = true;
    for (FastAnimationBinding& binding : bindings) {
        // The target is tested again for each binding, because the setter of the one before may
        // have destroyed it. NeedUpdate comes last, since it changes the time and the finished
        // marks.
        if (binding.skipped || !target.IsAlive() || !binding.NeedUpdate(pass, outTime)) continue;
        if (setterType == Setter::Default) {
            WriteField(binding, pass, target);
        } else if (setterType == Setter::Material ? !WriteMaterialValue(binding, pass, propertyBlock)
                                                  : !WriteProperty(binding, pass, target)) {
            LogUnsupported(binding, pass, setterType);
        }
    }
    // The block is handed over once, after all bindings have written into it.
    if (setterType == Setter::Material && target.GetType().Is(TypeOf<Renderer>())) {
        static_cast<Renderer&>(target).SetPropertyBlock(propertyBlock);
    }
}

}  // namespace noxa
