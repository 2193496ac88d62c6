#pragma once

#include "engine/gfx/device/graphics_info.h"
#include "engine/gfx/renderers/mesh_renderer.h"
#include "engine/gfx/resources/primitives.h"
#include "engine/gfx/shading/built_in_shaders.h"
#include "support/pixel_test.h"

namespace noxa::test {

inline constexpr Color kRed{1, 0, 0}, kGreen{0, 1, 0}, kBlue{0, 0, 1};

/// Looks along z from (0, 0, -10) at a black square of 2 by 2 units.
inline Camera& AddFlatCamera() {
    Camera& camera = SceneObject::Create("Camera").AddComponent<Camera>();
    camera.GetTransform().SetPosition({0, 0, -10});
    camera.orthographic = true;
    camera.orthographicSize = 1;
    camera.clearMode = ClearMode::SolidColor;
    camera.backgroundColor = Color::black;
    return camera;
}

inline Material& MaterialOf(std::string_view builtIn, Color color = Color::white) {
    Material& material = Create<Material>(&BuiltInShaders::Get(Format("Builtin/{0}", builtIn)));
    material.SetMainColor(color);
    return material;
}

/// Of a shader whose one pass has these directives and gives this colour.
inline Material& MaterialWith(std::string_view directives, std::string_view color) {
    return Create<Material>(&Shader::FromText(Format(R"(#shader "Test"
        #include "noxa/core.glsl"
        #pass Main
        {0}
        varying vec2 vUv;
        #vertex
        void main() {{ vUv = aUv0.xy; gl_Position = ObjectToClip(aPosition); }}
        #fragment
        void main() {{
        fragColor = {1};
        }})",
                                                     directives, color)));
}

inline MeshRenderer& AddShape(Primitive shape, Material& material, Vector3 position = {}, float size = 1) {
    SceneObject& object = CreatePrimitive(shape);
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetLocalScale(Vector3(size));
    MeshRenderer& renderer = *object.GetComponent<MeshRenderer>();
    renderer.SetSharedMaterial(material);
    return renderer;
}

inline MeshRenderer& AddQuad(Material& material, Vector3 position = {}, float size = 1) {
    return AddShape(Primitive::Quad, material, position, size);
}

/// A screen of 64 by 64 pixels with a flat camera.
class StageTest : public PixelTest {
protected:
    /// Draws a frame, and reads the pixel that shows a point of the plane z = 0.
    Color32 Draw(Vector2 point = {}) {
        Step();
        return Seen(point);
    }
    Color32 Seen(Vector2 point) const { return Seen3D({point, 0}); }
    Color32 Seen3D(Vector3 point) const {
        const Vector3 pixel = camera.WorldToScreenPoint(point);
        return PixelAt(FloorToInt(pixel.x), FloorToInt(pixel.y));
    }
    static int DrawCalls() { return DrawStats::Current().drawCalls; }

    Camera& camera = AddFlatCamera();
};

}  // namespace noxa::test
