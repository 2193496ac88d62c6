/*
 * Times what one playing effect adds to a frame, with 10 and then 1000 copies in the same scene.
 * The effect is spawned from JSON, copied and switched on, and the time of a frame without copies
 * is taken off before dividing by their count. The measurements share one engine and one running
 * count, so their order matters.
 */
#include "engine/scene/template.h"
#include "harness.h"
#include "rendering/types.h"
#include "support/content.h"
#include "support/test_engine.h"

namespace noxa::bench {
namespace {

constexpr const char* kEffect = R"({"active": false, "components": [{"type": "FastAnimation",
    "curvePool": [{"keys": [[0, 0], [0.5, 2], [1, 0]]}],
    "transformGroups": [{"transform": "#Part", "targetGroups": [
        {"targetObject": "#Part:Transform", "bindingGroups": [{"setterType": "Transform", "bindings": [
            {"propertyPaths": ["m_LocalPosition"], "propertyType": "Vector3", "curveIndexes": [0, 0, 0], "curvesMask": 7,
             "animLength": 1, "validLength": 1}]}]},
        {"targetObject": "#Part:MeshRenderer", "bindingGroups": [
            {"setterType": "Material", "bindings": [{"propertyPaths": ["material", "_Color"], "propertyType": "Color",
             "curveIndexes": [-1, -1, -1, 0], "curvesMask": 8, "animLength": 1, "validLength": 1}]},
            {"setterType": "Default", "bindings": [{"propertyPaths": ["lightmapScaleOffset"], "propertyType": "Vector4",
             "curveIndexes": [0, -1, -1, -1], "animLength": 1, "validLength": 1}]}]}]}]}],
    "children": [{"name": "Part", "components": [{"type": "MeshRenderer"}]}]})";

BENCH_ROW(baked_animation, 1.5) {
    test::TestEngine engine;
    RegisterRenderingTypes(TypeRegistry::Get());
    // Its JSON makes the template inactive, so it does not play itself and stays out of the count.
    const SceneObject& effect = test::Spawn(kEffect);
    const auto frame = [&] { engine.Step(); };
    // Without the frame's own cost, which would flatter the larger count.
    const double empty = Best(frame, 200);
    // Kept between the calls below: the second adds 990 copies to the first 10, so the counts must
    // rise.
    int playing = 0;
    const auto perEffect = [&](int count) {
        for (; playing < count; ++playing) Instantiate(effect).SetActive(true);
        engine.Step(3);
        return (Best(frame, 200) - empty) / count;
    };
    const double few = perEffect(10);
    const double many = perEffect(1000);
    // Checked with all 1000 copies playing, after the timed frames have warmed everything up.
    Require(CountAllocations(frame) == 0, "a steady frame allocates nothing");
    return {many, few};
}

}  // namespace
}  // namespace noxa::bench
