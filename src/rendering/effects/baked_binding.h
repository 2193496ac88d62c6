#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/gfx/shading/property_block.h"
#include "engine/math/curve.h"
#include "engine/reflect/field_path.h"

namespace noxa {

/// What kind of thing a group of bindings writes to. `Default` is any described field, by name.
enum class PropertySetterType { Default, Material, SceneObject, Component, Transform, ParticleSystem, RectTransform };
/// The kinds of value that can be evaluated; content may hold others, from -1 to 23.
enum class SerializedPropertyType { Boolean = 1, Float = 2, Color = 4, Vector2 = 8, Vector3 = 9, Vector4 = 10, Quaternion = 17 };

void Describe(TypeBuilder<PropertySetterType>& type);
void Describe(TypeBuilder<SerializedPropertyType>& type);

/// One evaluation of one animation. It lives on the stack, so a setter may start another animation.
struct AnimationPass {
    const Object& animation;
    std::span<const AnimationCurve> curves;
    float time = 0;  ///< A looping binding wraps it, for itself and for every binding after it.
};

struct BakedProperty;

/// Which curves drive the components of one property.
struct FastAnimationBinding {
    static void Describe(TypeBuilder<FastAnimationBinding>& type);

    /// How many components its kind of value has; 0 for a kind that is not evaluated.
    int ComponentCount() const;
    /// Whether every curve that it would evaluate exists.
    bool FitsCurves(size_t curveCount) const;
    /// The time gate: answers whether to write it in this pass, and clears `groupFinished` unless it has finished.
    bool NeedUpdate(AnimationPass& pass, bool& groupFinished);
    /// Evaluates into `value` the components that have a curve, or only those that change.
    void Evaluate(const AnimationPass& pass, bool changingOnly);

    std::string bindingKey;
    std::vector<std::string> propertyPaths;
    std::vector<int> curveIndexes;  ///< Into the curve pool, for x, y, z, w or r, g, b, a; -1 for none.
    float animLength = 0;
    float cycleOffset = 0;  ///< Where a loop restarts; negative for a binding that plays once.
    float validLength = 0;  ///< After this it no longer changes.
    int curvesMask = 0;     ///< One bit for each component that changes over time.
    SerializedPropertyType propertyType = SerializedPropertyType::Float;

    // Set when the animation is prepared.
    bool skipped = false;
    const BakedProperty* property = nullptr;  ///< Null: a path that its setter does not know.
    const FieldPath* field = nullptr;
    PropertyId propertyID;
    bool outTime = false;
    Vector4 value;
};

/// The bindings that one setter writes to one target.
struct FastAnimationBindingGroup {
    static void Describe(TypeBuilder<FastAnimationBindingGroup>& type);

    /// Looks up all that evaluation needs. A binding that would read out of bounds is logged and left out.
    void Prepare(const AnimationPass& pass, Object& target);
    void Evaluate(AnimationPass& pass, Object& target);

    PropertySetterType setterType = PropertySetterType::Default;
    std::vector<FastAnimationBinding> bindings;

    bool outTime = false;
    PropertyBlock propertyBlock;  ///< Of a material group.
};

}  // namespace noxa
