/*
 * Registers the types in two batches, both under `TypeRegistry::kEngine`: first the math types,
 * then the object and scene types with the clock. It keeps no state of its own; the registry
 * passed in receives everything.
 */
#include "engine/scene/types.h"

#include "engine/core/time.h"
#include "engine/math/curve.h"
#include "engine/math/geometry.h"
#include "engine/math/random.h"
#include "engine/scene/application.h"
#include "engine/scene/scene.h"

namespace noxa {

void RegisterSceneTypes(TypeRegistry& registry) {
    registry.Add<Vector2, Vector3, Vector4, Quaternion, Matrix4, Color, Color32, Rect, Ray, Bounds, Keyframe, WrapMode,
                 AnimationCurve, Gradient, Random>(TypeRegistry::kEngine);
    registry.Add<Object, SceneObject, Component, Transform, Space, Layers, LayerMask, Scene, Scenes, LoadSceneMode,
                 Routine, Time, Application>(TypeRegistry::kEngine);
}

}  // namespace noxa
