/*
 * Checks how ray casts scale with the number of colliders: the same number of rays goes into a
 * field of 100 by 100 props and into one of 10 by 10. The larger field has a hundred times the
 * colliders and may take at most four times as long.
 */
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"
#include "harness.h"
#include "support/test_engine.h"

namespace noxa {
namespace {

/// The time of slanting rays, as a camera picks with, into a square field of boxes and capsules.
double TimeRaysAmong(int side) {
    constexpr float kSpacing = 3;
    SceneObject& field = SceneObject::Create("Field");
    for (int i = 0; i < side * side; ++i) {
        SceneObject& object = SceneObject::Create("Prop", &field.GetTransform());
        object.GetTransform().SetPosition(Vector3(i % side, 0, i / side) * kSpacing);
        object.AddComponent(i % 2 ? TypeOf<BoxCollider>() : TypeOf<CapsuleCollider>());
    }

    Random random(1);
    std::vector<Ray> rays;
    for (int i = 0; i < 2000; ++i) {
        const Vector3 target = Vector3(random.Range(0, side), 0, random.Range(0, side)) * kSpacing;
        const Vector3 offset{random.Range(-10.f, 10.f), 8, -12};
        // The ray starts at the target plus the offset and heads along minus the offset, so it
        // passes through the target itself.
        rays.emplace_back(target + offset, -offset);
    }

    size_t hits = 0;
    const double seconds = bench::Best(
        [&] { hits = std::ranges::count_if(rays, [](const Ray& ray) { return Physics::Raycast(ray).has_value(); }); });
    bench::Require(hits == rays.size(), "every ray hits");
    // Gone before the next field is made, so that each measurement meets only its own props.
    field.DestroyImmediate();
    return seconds;
}

BENCH_ROW(raycast_scaling, 4) {
    test::TestEngine engine;
    return {.ours = TimeRaysAmong(100), .floor = TimeRaysAmong(10)};
}

}  // namespace
}  // namespace noxa
