/*
 * Readies rendering tests in a fixed order: component types are registered first, then a filtered
 * part of the sample's resources is installed, and last the camera and ambient light are set.
 */
#include "support/rendering/render_test.h"
#include "engine/gfx/lighting/scene_lighting.h"
#include "rendering/types.h"

namespace noxa::test {

RenderTest::RenderTest() {
    RegisterRenderingTypes(TypeRegistry::Get());
    Files files = SourceFiles("sample/resources");
    std::erase_if(files, [](const auto& file) {
        return !file.first.starts_with("shaders/") && !file.first.starts_with("rendering/") &&
               file.first != "pipeline.asset";
    });
    InstallResources(files);
    camera.Owner().SetTag("MainCamera");
    SceneLighting::Current().ambientSkyColor = Color::white;
}

Material& RenderTest::SampleMaterial(std::string_view shader, Color color) {
    Shader* found = Shader::Find(shader);
    if (!found) throw Error(Format("The sample has no shader \"{0}\"", shader));
    Material& material = Create<Material>(found);
    material.SetMainColor(color);
    return material;
}

void RenderTest::LookDown(float halfSize) {
    camera.GetTransform().SetPosition({0, 10, 0});
    // A pitch of 90 degrees points the view down the Y axis. `halfSize` is half the visible
    // height, so 5 shows 10 units.
    camera.GetTransform().SetEulerAngles({90, 0, 0});
    camera.orthographicSize = halfSize;
}

}  // namespace noxa::test
