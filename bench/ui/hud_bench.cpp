/*
 * Measures what a frame costs per name plate, with 50 and then 1000 plates that follow moving
 * actors. `MakePlate` builds an inactive template, which the controller uses for the plates it
 * creates, and each new plate is bound to an actor of its own. Actors are only added, never
 * removed, so the smaller count is measured first.
 */
#include "engine/gfx/cameras/camera.h"
#include "engine/gfx/renderers/mesh_renderer.h"
#include "engine/gui/canvas/canvas.h"
#include "engine/gui/canvas/canvas_group.h"
#include "engine/gui/graphics/image.h"
#include "engine/gui/text/font.h"
#include "harness.h"
#include "support/test_engine.h"
#include "ui/hud/hud_controller.h"
#include "ui/hud/hud_text_mesh.h"

namespace noxa {

namespace {

/// A bar on a world canvas, and a name as a mesh.
HudBase& MakePlate() {
    SceneObject& plate = RectTransform::Create("Plate").Owner();
    // Switched off before any component is added, so the template is put together while inactive
    // and this function leaves it so.
    plate.SetActive(false);
    auto& marker = plate.AddComponent<HudBase>();
    marker.SyncPosition = marker.SyncRotation = marker.SyncScale = marker.CheckVisible = true;
    marker.m_Canvas = plate.AddComponent<Canvas>();
    marker.m_Canvas->SetRenderMode(RenderMode::WorldSpace);
    marker.m_CanvasGroup = plate.AddComponent<CanvasGroup>();
    RectTransform::Create("Bar", &plate.GetTransform()).Owner().AddComponent<Image>();
    SceneObject& name = SceneObject::Create("Name", &plate.GetTransform());
    name.AddComponent<MeshFilter>();
    name.AddComponent<MeshRenderer>();
    auto& text = name.AddComponent<HudTextMesh>();
    text.SetFont(Font::BuiltIn());
    text.SetText("Wolf");
    return marker;
}

BENCH_ROW(hud_scaling, 1.5) {
    test::TestEngine engine;
    auto& hud = SceneObject::Create("Hud").AddComponent<HudController>();
    hud.HudMainTypeList = {{.list = {{.markerTemplate = MakePlate()}}}};
    hud.SetGameCamera(SceneObject::Create("Camera").AddComponent<Camera>());

    std::vector<Transform*> actors;
    const auto frame = [&] {
        // Each actor moves in each frame, so no plate has an unchanged target to follow.
        for (Transform* actor : actors) actor->SetPosition(actor->Position() + Vector3(0.01f, 0, 0.01f));
        engine.Step();
    };
    const auto costOfOneAmong = [&](size_t count) {
        while (actors.size() < count) {
            Transform* actor = actors.emplace_back(&SceneObject::Create("Actor").GetTransform());
            // The size already counts the new actor: the first stands at x 1 and z 30, the 20th at
            // x 0 and z 31. The integer division gives rows of 20, the last of the 1000 at z 80.
            actor->SetPosition({actors.size() % 20, 0, 30 + actors.size() / 20});
            hud.CreateStruct(0, 0, {}, {});
            // The plate just created is taken from the end of the list in use, so this must
            // directly follow `CreateStruct`.
            HudBase& marker = *hud.HudMainTypeList[0].list[0].inUse.back();
            marker.SetBindInfo(actor, kUp);
            marker.SetBindScale(0.001f);
        }
        // Lets the new plates settle before allocations are counted and times are taken.
        engine.Step(5);
        frame();
        bench::Require(bench::CountAllocations(frame) == 0, "a steady frame allocates nothing");
        return bench::Best(frame, 99) / count;
    };
    const double few = costOfOneAmong(50);
    return {costOfOneAmong(1000), few};
}

}  // namespace

}  // namespace noxa
