#include "engine/gfx/resources/sprite.h"
#include "engine/gfx/resources/texture.h"
#include "engine/gui/canvas/canvas.h"
#include "engine/gui/canvas/canvas_system.h"
#include "engine/gui/graphics/image.h"
#include "engine/gui/text/text.h"
#include "harness.h"
#include "support/test_engine.h"

namespace noxa {
namespace {

/// A thousand icons of one atlas, each with a count on it.
Canvas& MakeInventory(Texture& atlas) {
    auto& canvas = RectTransform::Create("Inventory").Owner().AddComponent<Canvas>();
    for (int i = 0; i < 1000; ++i) {
        RectTransform& cell = RectTransform::Create("Cell", &canvas.GetTransform());
        cell.SetSizeDelta({30, 26});
        cell.SetAnchoredPosition({i % 40 * 32 - 624, i / 40 * 28 - 336});
        cell.Owner().AddComponent<Image>().SetSprite(Sprite::Of(atlas, {i % 8 * 32.f, 0, 32, 32}));

        RectTransform& count = RectTransform::Create("Count", &cell);
        count.Stretch();
        count.Owner().AddComponent<Text>().SetText(ToText(i));
    }
    return canvas;
}

BENCH_ROW(canvas_idle, 0.05) {
    test::TestEngine engine;
    CanvasSystem& system = CanvasSystem::Get();
    // Rasterising the glyphs is no part of either side.
    Font::BuiltIn().RequestCharacters("0123456789", 14);
    const Canvas& canvas = MakeInventory(Create<Texture2D>(256, 32));

    const double first = bench::Best([&] { system.PrepareFrame(); }, 1);
    bench::Require(system.counters.meshes == 2000, "the first frame builds every mesh");
    bench::Require(canvas.BatchCount() == 2, "the images take one draw call, and the texts another");
    engine.Step(2);

    // The whole frame, so that work which the graphics do in other phases counts too.
    const CanvasSystem::Counters before = system.counters;
    const std::function<void()> frame = [&] { engine.Step(); };
    const double idle = bench::Best(frame);
    bench::Require(bench::CountAllocations(frame) == 0, "an idle frame allocates nothing");
    bench::Require(system.counters.meshes == before.meshes && system.counters.batchings == before.batchings,
                   "an idle frame rebuilds nothing");
    return {idle, first};
}

}  // namespace
}  // namespace noxa
