#pragma once

#include "engine/assets/bundle.h"
#include "engine/gfx/renderers/mesh_renderer.h"
#include "engine/scene/template.h"
#include "rendering/types.h"
#include "support/framework/framework_test.h"
#include "support/near.h"
#include "support/pixel_test.h"

namespace noxa::test {

/// The running framework, with the sample's shaders and skills. A black camera sees 4 units across the origin.
class EffectTest : public FrameworkTest {
protected:
    EffectTest() {
        RegisterRenderingTypes(TypeRegistry::Get());
        Files shaders = SourceFiles("sample/resources");
        std::erase_if(shaders, [](const auto& file) { return !file.first.starts_with("shaders/"); });
        InstallResources(shaders);
        Install({{"effect/skills", SourceFiles("sample/bundles/effect/skills")}});
        Boot();
        camera = Spawn(R"({"position": [0, 0, -5], "components": [{"type": "Camera", "orthographic": true,
            "orthographicSize": 2, "clearMode": "SolidColor", "backgroundColor": "black"}]})");
    }

    /// Has a script load a skill into the global of that name.
    SceneObject& LoadSkill(const std::string& global, const std::string& asset) {
        RunLua(Format("LuaHelper.GetResManager():CreateSceneObject('effect/skills', '{0}', function(o) {1} = o end)", asset, global));
        StepUntil([&] { return Eval<bool>(global + " ~= nil"); });
        return *Eval<Ref<SceneObject>>(global);
    }

    /// A skinned cube of one colour.
    static SceneObject& SpawnModel(std::string_view color) {
        return Spawn(Format(R"({{"name": "Model", "components": [{{"type": "SkinnedMeshRenderer", "sharedMesh": "builtin:Cube",
            "sharedMaterials": [{{"shader": "builtin:Unlit", "colors": {{"_Color": "{0}"}}}}]}}]}})", color));
    }

    static std::vector<Color32> Picture() {
        std::vector<Color32> pixels;
        for (int y = 0; y < 64; y += 2) {
            for (int x = 0; x < 64; x += 2) pixels.push_back(PixelAt(x, y));
        }
        return pixels;
    }

    Ref<SceneObject> camera;
};

}  // namespace noxa::test
