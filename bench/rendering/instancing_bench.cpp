/*
 * Compares drawing the same 10,000 quads with instancing and one by one. The entities share a mesh
 * and a material, and a static switch picks the way of drawing before each step, after which the
 * count of draw calls is checked.
 */
#include "engine/gfx/cameras/camera.h"
#include "engine/gfx/device/graphics_info.h"
#include "engine/gfx/device/screen.h"
#include "engine/gfx/resources/primitives.h"
#include "engine/gfx/shading/built_in_shaders.h"
#include "harness.h"
#include "rendering/instancing/gpu_instance.h"
#include "support/test_engine.h"

namespace noxa {

// The main thread's time for a frame of 10,000 entities, into a target so small that few pixels are filled.
BENCH_ROW(instancing, 0.5) {
    constexpr int kEntities = 10000;
    test::TestEngine engine;
    Screen::Open({.width = 16, .height = 16, .headless = true});
    SceneObject::Create("Camera").AddComponent<Camera>();
    Material& material = Create<Material>(&BuiltInShaders::Get("Builtin/Unlit"));
    for (int index = 0; index < kEntities; ++index) {
        const auto entity = GPUInstanceEntity::Create();
        entity->UpdateData(PrimitiveMesh(Primitive::Quad), 0, material, 0, ShadowCastingMode::Off, false, -1, {});
        entity->SetOffset(Matrix4(1));
        entity->SetScale(Vector3(0.05f));
        // A grid of 100 by 100. The row comes from an integer division: index 250 is column 50 of
        // row 2, at x 0 and y -3.84.
        entity->SetPosition({index % 100 * 0.08f - 4, index / 100 * 0.08f - 4, 10});
        GPUInstance::Add(entity);
    }

    const auto frame = [&](bool instancing, int drawCalls) {
        GPUInstance::SupportsInstancing = instancing;
        engine.Step();
        bench::Require(DrawStats::Current().drawCalls == drawCalls, "every entity is drawn, in the expected calls");
    };
    // Each way runs once untimed first. Ten calls for 10,000 entities make 1000 to a call on
    // average.
    frame(true, 10);
    frame(false, kEntities);
    return bench::Compare([&] { frame(true, 10); }, [&] { frame(false, kEntities); });
}

}  // namespace noxa
