/*
 * Prepares a screen and a canvas on which tests draw plain boxes and compare pixels. The
 * constructor installs shaders and bundles before it boots the framework, and spawns the interface
 * last; `Box` and `Sheet` then build on the canvas that it found there.
 */
#pragma once

#include "engine/gui/canvas/canvas.h"
#include "engine/gui/graphics/image.h"
#include "rendering/types.h"
#include "support/pixel_test.h"
#include "support/ui/ui_test.h"

namespace noxa::test {

/// A black screen, of 64 by 64 pixels unless it says otherwise, the sample's shaders, and a canvas under "UIRoot"
/// whose units are pixels.
class DrawnPanelTest : public UiTest {
protected:
    explicit DrawnPanelTest(const BundleSources& bundles = {}, int width = 64, int height = 64) {
        RegisterRenderingTypes(TypeRegistry::Get());
        Files shaders = SourceFiles("sample/resources");
        std::erase_if(shaders, [](const auto& file) { return !file.first.starts_with("shaders/"); });
        InstallResources(shaders);
        OpenScreen(width, height);
        if (!bundles.empty()) Install(bundles);
        Boot();
        canvas = Spawn(R"({"name": "Interface", "children": [
            {"name": "UICamera", "position": [0, 0, 1000], "components": [{"type": "Camera", "orthographic": true,
                "orthographicSize": 32, "clearMode": "SolidColor", "backgroundColor": "#000"}]},
            {"name": "UIRoot", "children": [
                {"name": "UIModelCamera", "active": false, "position": [0, 0, -5], "components": [{"type": "Camera"}]},
                {"name": "Canvas_MainPanel", "components": [{"type": "RectTransform"},
                    {"type": "Canvas", "renderMode": "ScreenSpaceCamera", "worldCamera": "#UICamera", "planeDistance": 100},
                    {"type": "GraphicRaycaster"}]}]}]})")
                     .GetComponentInChildren<Canvas>();
        // The size is half the visible height in units, so half the pixel height makes one unit
        // one pixel. The 32 in the description fits only a height of 64; a height of 100 needs 50.
        canvas->WorldCamera()->orthographicSize = height / 2.f;
    }

    /// `area` counts from the parent's bottom left.
    SceneObject& Box(Rect area, SceneObject* parent = nullptr) {
        RectTransform& box = RectTransform::Create("Box", &(parent ? *parent : canvas->Owner()).GetTransform());
        // With both anchors in the parent's bottom left corner, the offsets are plain distances
        // from it, so the box keeps its place and size whatever the parent's size.
        box.SetAnchors({0, 0}, {0, 0});
        box.SetOffsets(area.Min(), area.Max());
        return box.Owner();
    }

    Image& Sheet(Rect area, Color color) {
        auto& image = Box(area).AddComponent<Image>();
        image.SetColor(color);
        return image;
    }

    Ref<Canvas> canvas;
};

}  // namespace noxa::test
