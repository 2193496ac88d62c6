/*
 * Sets up a world camera and an interface camera that draw separate layers, and offers helpers
 * that fill either one. Graphics go on the canvas, which the interface camera draws, while the
 * stripes stand in the world, so a test can tell from a pixel which of the two it sees. The
 * interface camera's blue background shows when no world camera lies beneath it.
 */
#pragma once

#include "engine/gui/canvas/canvas.h"
#include "engine/gui/graphics/image.h"
#include "engine/gui/rect_transform.h"
#include "rendering/cameras/camera_manager.h"
#include "support/rendering/render_test.h"

namespace noxa::test {

/// The stage with an interface camera on top of its own, and a canvas whose units are pixels.
class InterfaceStageTest : public RenderTest {
protected:
    // The members declared at the end of the class are already built when this body runs.
    InterfaceStageTest() {
        camera.cullingMask = LayerMask::OfLayer(Layers::kDefault);
        camera.Owner().AddComponent<CameraExtensionData>();
        canvas.Owner().SetLayer(Layers::kUI);
        canvas.SetRenderMode(RenderMode::ScreenSpaceCamera);
        canvas.SetWorldCamera(uiCamera.GetComponent<Camera>());
    }

    // Both anchors sit in the lower left corner, so the offsets are plain canvas coordinates: {50,
    // 0, 14, 64} spans x from 50 to 64. Without the UI layer the interface camera would not draw
    // the graphic.
    template <class T>
    T& AddGraphic(Rect area, Color color = Color::white) {
        RectTransform& box = RectTransform::Create("Graphic", &canvas.GetTransform());
        box.Owner().SetLayer(Layers::kUI);
        box.SetAnchors({0, 0}, {0, 0});
        box.SetOffsets(area.Min(), area.Max());
        T& graphic = box.Owner().AddComponent<T>();
        graphic.SetColor(color);
        return graphic;
    }

    /// Upright black and white stripes, four pixels each, over the whole view.
    static MeshRenderer& AddStripes() {
        Picture stripes(16, 1, {0, 0, 0});
        for (int x = 0; x < 16; x += 2) stripes.At(x, 0) = {255, 255, 255};
        Material& material = MaterialOf("Unlit");
        material.SetMainTexture(Create<Texture2D>(stripes));
        // Smoothing between texels would turn the stripe edges grey and upset tests that expect
        // pure black or white.
        material.MainTexture()->filterMode = FilterMode::Point;
        return AddQuad(material, {0, 0, 1}, 2);
    }
    static std::vector<Color32> Frame() { return Screen::Capture().pixels; }

    SceneObject& uiCamera = Spawn(R"({"name": "UICamera", "tag": "UICamera", "layer": "UI", "components": [
        {"type": "Camera", "orthographic": true, "cullingMask": "UI", "backgroundColor": [0, 0, 1, 1]},
        {"type": "CameraExtensionData", "cameraType": "UICamera"}]})");
    Canvas& canvas = RectTransform::Create("Canvas").Owner().AddComponent<Canvas>();
};

}  // namespace noxa::test
