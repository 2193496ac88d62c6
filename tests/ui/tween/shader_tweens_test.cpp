/*
 * Runs shader and environment tweens from Lua and checks what they leave in material values,
 * global shader values, scene lighting and drawn pixels. The fixture provides the Lua shorthands,
 * the tests build their own renderers, lights and managers, and stepping the frames drives the
 * tweens to their ends. The fog test depends on its order: the originals are backed up before a
 * tween changes them, and the revert comes last.
 */
#include "engine/gfx/lighting/scene_lighting.h"
#include "engine/gfx/renderers/mesh_renderer.h"
#include "engine/reflect/registry.h"
#include "engine/tween/tween_system.h"
#include "rendering/globals/shader_variable_manager.h"
#include "support/rendering/render_test.h"
#include "ui/tween/types.h"

namespace noxa::test {
namespace {

class ShaderTweensTest : public RenderTest {
protected:
    ShaderTweensTest() {
        RegisterUiTweenTypes(TypeRegistry::Get());
        // These are Lua globals, so later scripts of a test can use them without declaring them
        // again.
        RunLua("T, V4, red = TweenHelper, Engine.Vector4.New, Engine.Color.New(1, 0, 0, 1)");
    }
};

TEST_F(ShaderTweensTest, RenderersThatShareAMaterialAreAnimatedApart) {
    Material& shared = SampleMaterial(kGround);
    Renderer &first = AddNew<MeshRenderer>(), &second = AddNew<MeshRenderer>();
    first.SetSharedMaterial(shared);
    second.SetSharedMaterial(shared);
    SetGlobal("first", first);
    SetGlobal("second", second);
    SetGlobal("material", shared);
    RunLua(R"(
        T.DoSetShaderProperty_Float(first, "_A", 1, 2, 1)
        T.DoSetShaderProperty_Float_Loop(second, "_B", 0, 4, 1, 2, 2)
        T.DoSetShaderProperty_Vector4_Loop(material, "_C", V4(0, 0, 0, 0), V4(1, 2, 3, 4), 1, 1, 0))");
    // Outlasts the longest tween, two rounds of 1 s. The second round of _B builds on the first: 0
    // to 4, then 4 to 8.
    Step(90);
    EXPECT_EQ(first.BlockFor(0)->GetFloat("_A"), 2);
    EXPECT_EQ(second.BlockFor(0)->GetFloat("_B"), 8);
    // Values tweened through a renderer stay in that renderer's own block; a leak into the shared
    // material would animate both renderers alike.
    EXPECT_FALSE(first.BlockFor(0)->Has("_B") || second.BlockFor(0)->Has("_A") || shared.Values().Has("_A"));
    EXPECT_EQ(shared.GetVector("_C"), Vector4(1, 2, 3, 4));
}

TEST_F(ShaderTweensTest, AFogTweenChangesThePixelsAndRevertingBringsThemBack) {
    RunLua("T.DoChangeSVMFogColor1(red, 1); T.DoRevertEnvInfo(1)");
    auto& manager = AddNew<ShaderVariableManager>();
    // The two calls before had no manager; this one has a manager but no light.
    RunLua("T.DoChangeLightColor(red, 1)");
    EXPECT_EQ(TweenSystem::Get().ActiveCount(), 0) << "nothing starts without a manager or a light";

    manager._dirLight = AddNew<Light>();
    // Taken while the fog is white and the light at intensity 1, the values expected back after
    // the revert.
    manager.BackupOriginalFogInfo();
    AddQuad(SampleMaterial(kGround, kGreen), {0, 0, 500});
    EXPECT_THAT(Draw(), IsColor(255, 255, 255));
    RunLua(R"(
        T.DoChangeSVMFogColor1(red, 0.2); T.DoChangeSVMFogCoef(3, 0.2); T.DoChangeSVMFogDir(V4(0, 2, 3, 1), 0.2)
        T.DoChangeLightIntensity(5, 0.2); T.DoChangeRenderSettingAmbientColor(red, 0.2); T.DoChangeFogColor(red, 0.2))");
    Step(6);
    EXPECT_THAT(Draw(), IsColor(255, 0, 0));
    EXPECT_EQ(Shader::Globals().GetVector("g_fogDir").z, 3);
    EXPECT_EQ(manager._dirLight->intensity, 5);
    EXPECT_EQ(SceneLighting::Current().fogColor, kRed);

    RunLua("T.DoRevertEnvInfo(0.2)");
    Step(6);
    EXPECT_THAT(Draw(), IsColor(255, 255, 255));
    EXPECT_EQ(manager._dirLight->intensity, 1);
    EXPECT_EQ(SceneLighting::Current().ambientSkyColor, Color::white);
    EXPECT_EQ(manager.g_fogCoef, 3);
}

}  // namespace
}  // namespace noxa::test
