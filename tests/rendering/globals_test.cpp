/*
 * Runs small scenes and checks what the managers hand to the shaders, either by reading pixels
 * back or by looking into the global property block. Values are set from C++ or from Lua, one or
 * more frames are stepped, and the result is compared. Shader globals, the static Instance and the
 * four point light slots are shared by every manager in a test, so the order of calls inside a
 * test matters. The second fixture does the same for a pool of lights that torches under one root
 * borrow from.
 */
#include "engine/gfx/lighting/scene_lighting.h"
#include "rendering/globals/shader_common_res.h"
#include "rendering/globals/shader_variable_manager.h"
#include "rendering/lights/point_lights.h"
#include "rendering/quality/effect_lod.h"
#include "support/rendering/render_test.h"

namespace noxa::test {
namespace {

using GlobalsTest = RenderTest;

TEST_F(GlobalsTest, EveryPassOfEverySampleShaderCompilesWithNoKeywordAndWithAll) {
    Bundle& resources = *Bundle::Resources();
    // Without this check a bundle with no shaders would skip the loop and the test would pass
    // having compiled nothing.
    ASSERT_THAT(resources.AssetNames(".shader"), testing::Not(testing::IsEmpty()));
    for (const std::string& name : resources.AssetNames(".shader")) {
        Shader* shader = resources.Load<Shader>(name);
        ASSERT_TRUE(shader) << name;
        // One bit for each keyword: three keywords give (1 << 3) - 1 = 7, and none give 0, so both
        // calls below then ask for the same variant. The shift is defined for fewer than 64
        // keywords.
        const uint64_t all = (uint64_t{1} << shader->Source().keywords.size()) - 1;
        for (int pass = 0; pass < std::ssize(shader->Source().passes); ++pass) {
            EXPECT_TRUE(shader->Realize(pass, 0) && shader->Realize(pass, all)) << name << " " << pass;
        }
    }
}

TEST_F(GlobalsTest, FogFromAScriptShowsAtOnceWhenPushedAndOtherwiseWithinSixtyFrames) {
    AddNew<ShaderVariableManager>();
    // The quad stands so far off that fog covers it completely and the pixel shows the fog colour
    // alone. Its own green appears once the fog is switched off at the end.
    AddQuad(SampleMaterial(kGround, kGreen), {0, 0, 500});
    EXPECT_THAT(Draw(), IsColor(255, 255, 255));

    RunLua("fog = ShaderVariableManager.Instance; fog._fogColor = Engine.Color.New(1, 0, 0, 1); fog:UpdateFogInfo()");
    EXPECT_THAT(Draw(), IsColor(255, 0, 0));

    // This writes the field without a push, so the globals keep the red for now. Counting one
    // frame for each Draw, two before, the 56 here and the next two make 60, and blue shows on the
    // last.
    RunLua("fog._fogColor = Engine.Color.New(0, 0, 1, 1)");
    Step(56);
    EXPECT_THAT(Draw(), IsColor(255, 0, 0));
    EXPECT_THAT(Draw(), IsColor(0, 0, 255));

    // With _isUpdateRealTime set, the reverted white is expected in the very next draw, without
    // the script calling UpdateFogInfo.
    RunLua("fog._isUpdateRealTime = true; fog:RevertFogParam()");
    EXPECT_THAT(Draw(), IsColor(255, 255, 255));
    RunLua("fog:EnableFog(false)");
    EXPECT_THAT(Draw(), IsColor(0, 255, 0));
}

TEST_F(GlobalsTest, DerivedValuesGoOutWithoutChangingTheFields) {
    AddNew<EffectLodManager>()._isUseDistort = true;
    auto& manager = AddNew<ShaderVariableManager>();
    manager.SetFogTemporary(kRed, kGreen, kBlue, {}, {7, 8, 0.5f, 3});
    manager.UpdateFogInfo();
    // The repeated push is the point of the test. Green times the factor 3 goes out as (0, 3, 0,
    // 3); if the product were written back to the field, the second push would send 9.
    manager.UpdateFogInfo();

    const PropertyBlock& globals = Shader::Globals();
    EXPECT_EQ(globals.GetVector("g_fogColor"), Vector4(1, 0, 0, 1));
    EXPECT_EQ(globals.GetVector("g_fogColor2"), Vector4(0, 3, 0, 3));
    EXPECT_EQ(globals.GetVector("g_fogDir"), Vector4(7, 8, 1, 1));
    EXPECT_EQ(globals.GetVector("g_envInfo").w, 1);
    EXPECT_EQ(globals.GetFloat("g_actorDirIntensity"), 1);
}

TEST_F(GlobalsTest, ALightThatWasFoundByNameIsBackedUpOnlyByALaterCall) {
    Light& sun = SceneObject::Create("Directional light").AddComponent<Light>();
    sun.lightType = LightType::Directional;
    auto& manager = AddNew<ShaderVariableManager>();
    sun.intensity = 2;
    // Adding the manager has not recorded this light's intensity, so the revert leaves the 2 as it
    // is.
    manager.RevertFogParam();
    EXPECT_EQ(sun.intensity, 2);

    manager.BackupOriginalFogInfo();
    sun.intensity = 3;
    SceneLighting::Current().ambientSkyColor = kRed;
    // A repeated backup must keep what the earlier one stored. Had it taken the 3 and the red, the
    // revert would bring those back instead of 2 and white.
    manager.BackupOriginalFogInfo();
    manager.RevertFogParam();
    EXPECT_EQ(sun.intensity, 2);
    EXPECT_EQ(SceneLighting::Current().ambientSkyColor, Color::white);
}

TEST_F(GlobalsTest, ASecondManagerOnlyAdvancesTheClockWhichWraps) {
    camera.SetEnabled(false);
    auto& first = AddNew<ShaderVariableManager>();
    auto& second = AddNew<ShaderVariableManager>();
    EXPECT_TRUE(log.TakeError("Instance is not null"));
    // The call goes to the manager that is not the Instance, so the global fog switch stays at 1.
    second.EnableFog(false);
    EXPECT_EQ(Shader::Globals().GetFloat("g_useFog"), 1);

    // Both managers add the frame time: 180 frames of 0.25 s, counted twice, make 90. The value 90
    // itself still goes out, and the two additions of the next frame leave 0.5 after the wrap.
    Step(180, 0.25);
    EXPECT_EQ(Shader::Globals().GetFloat("g_time"), 90);
    Step(1, 0.25);
    EXPECT_EQ(Shader::Globals().GetFloat("g_time"), 0.5f);

    // Destroying the duplicate logs an error but must leave Instance pointing at the first
    // manager.
    second.DestroyImmediate();
    EXPECT_TRUE(log.TakeError("Instance is not this"));
    EXPECT_EQ(ShaderVariableManager::Instance, &first);
}

TEST_F(GlobalsTest, SkillLightSlotsAreHandedOutInOrderAndTintTheGround) {
    LookDown(4);
    // With black ambient light and no fog, any colour on the ground comes from a light slot.
    SceneLighting::Current().ambientSkyColor = Color::black;
    AddShape(Primitive::Plane, SampleMaterial(kGround));
    AddNew<ShaderVariableManager>().EnableFog(false);
    // The four slots come out as 0 to 3 and a fifth request gets -1. Slot 2 then lights the ground
    // red at x = 2, while x = -2 stays black. Index 4 lies past the last slot, so giving it back
    // is refused with an error.
    RunLua(R"(
        local lights, Vector4 = ShaderVariableManager, Engine.Vector4
        for _, slot in ipairs{0, 1, 2, 3, -1} do assert(lights.PopOutOnePointLight() == slot) end
        lights.SetLightData(2, Engine.Color.New(1, 0, 0, 1), Vector4.New(2, 0, 0, 0), Vector4.New(2, 4, 0, 0))
        lights.PushBackOnePointLight(4))");
    EXPECT_TRUE(log.TakeError("PushBackOnePointLight lightIdx Error! lightIdx = 4"));
    Step();
    EXPECT_THAT(Seen3D({2, 0, 0}), IsColor(255, 0, 0));
    EXPECT_THAT(Seen3D({-2, 0, 0}), IsColor(0, 0, 0));

    ShaderVariableManager::PushBackOnePointLight(2);
    Step();
    EXPECT_THAT(Seen3D({2, 0, 0}), IsColor(255, 0, 0)) << "releasing writes nothing";
    // The other three slots are still out, so 2 is the one that is free. Handing it out is what
    // clears the old light, hence the black pixel after the next frame.
    EXPECT_EQ(ShaderVariableManager::PopOutOnePointLight(), 2);
    Step();
    EXPECT_THAT(Seen3D({2, 0, 0}), IsColor(0, 0, 0));

    // All four slots are taken again here, so one is given back first to leave room for the
    // passer.
    ShaderVariableManager::PushBackOnePointLight(0);
    auto& passer = AddNew<PointLightPasser>({-2, 0, 0});
    passer.lightColor0 = kBlue;
    passer.lightParam0 = {2, 4, 0, 0};
    Step();
    EXPECT_THAT(Seen3D({-2, 0, 0}), IsColor(0, 0, 255));
    passer.SetEnabled(false);
    Step();
    EXPECT_THAT(Seen3D({-2, 0, 0}), IsColor(0, 0, 0));
}

TEST_F(GlobalsTest, ImageEffectMaterialsAreReusedOnlyBeyondTwoSpares) {
    auto& shared = AddNew<ShaderCommonRes>();
    shared._uiImgTemplateMats = {nullptr, MaterialOf("UI", kRed)};
    // The three indices cover a value below the range, a null template and one past the end of the
    // two templates.
    for (const int missing : {-1, 0, 2}) EXPECT_FALSE(shared.GetImageEffectMatByType(missing));

    std::vector<Material*> made;
    // The rounds start with 0, 1 and 2 spares, and each of them makes a new material. The third
    // return leaves three spares, so the request after the loop gets the one that was returned
    // first.
    for (int count = 0; count < 3; ++count) {
        Material* material = shared.GetImageEffectMatByType(1);
        EXPECT_THAT(made, testing::Not(testing::Contains(material)));
        EXPECT_EQ(material->MainColor(), kRed);
        shared.RecoverEffectMat(made.emplace_back(material), 1);
    }
    EXPECT_EQ(shared.GetImageEffectMatByType(1), made[0]);
}

// Three torches hang under one root above a ground that is black without them. The manager and the
// root are member initialisers, so both exist before the constructor body uses them.
class PointLightTest : public RenderTest {
protected:
    PointLightTest() {
        LookDown(5);
        SceneLighting::Current().ambientSkyColor = Color::black;
        AddShape(Primitive::Plane, SampleMaterial(kGround));
        for (const float x : kPlaces) {
            auto& lighting = SceneObject::Create("Torch", &root.GetTransform()).AddComponent<NoxaPointLighting>();
            lighting.GetTransform().SetPosition({x, 0.5f, 0});
            lighting._lightColor = Color::white;
            lighting._lightParams = {1.5f, 3, 0, 0};
        }
        SetGlobal("root", root);
        RunLua("lights = NoxaPointLightManager.Instance");
    }

    /// One character for each torch.
    std::string LitPatches() {
        Step();
        std::string patches;
        // The characters follow the order of kPlaces, so "**." means that the torches at -3 and 0
        // are lit. A red value above 100 counts as lit.
        for (const float x : kPlaces) patches += Seen3D({x, 0, 0}).r > 100 ? '*' : '.';
        return patches;
    }

    static constexpr float kPlaces[] = {-3, 0, 3};
    NoxaPointLightManager& manager = AddNew<NoxaPointLightManager>();
    SceneObject& root = SceneObject::Create("Torches");
};

TEST_F(PointLightTest, AsManyLightingsAreLitAsThePoolHolds) {
    RunLua("lights:SetMaxActorLightNum(2); lights:SetAllPointLightingEnable(root)");
    EXPECT_EQ(LitPatches(), "**.");
    // Enabling again must neither take further lights nor move them to other torches.
    RunLua("lights:SetAllPointLightingEnable(root)");
    EXPECT_EQ(LitPatches(), "**.");
    // Growing to 5 adds three free lights, and shrinking to 2 takes away those three, so the two
    // lit torches keep theirs.
    RunLua("lights:SetMaxActorLightNum(5); lights:SetMaxActorLightNum(2)");
    EXPECT_EQ(LitPatches(), "**.") << "the free lights go first";
    RunLua("lights:SetAllPointLightingDisable(root)");
    EXPECT_EQ(LitPatches(), "...");

    // The middle torch is switched off. The pool of two still has a light left for the third,
    // which stays dark because the walk does not get past the second.
    root.GetTransform().Child(1).Owner().SetActive(false);
    RunLua("lights:SetAllPointLightingEnable(root)");
    EXPECT_EQ(LitPatches(), "*..") << "the walk ends at the inactive one";
    // A negative size is accepted and takes away even the light that is in use.
    RunLua("lights:SetMaxActorLightNum(-1)");
    EXPECT_EQ(LitPatches(), "...");
}

TEST_F(PointLightTest, TheSceneLightMovesToTheLatestSceneLighting) {
    const auto& first = AddNew<NoxaScenePointLighting>();
    EXPECT_TRUE(first.PointLight());
    // There is one scene light, so the later component takes it from the earlier one.
    const auto& second = AddNew<NoxaScenePointLighting>();
    EXPECT_FALSE(first.PointLight());
    EXPECT_TRUE(second.PointLight());

    AddNew<NoxaPointLightManager>();
    EXPECT_TRUE(log.TakeError("NoxaPointLightManager _instance is not null"));
    // The duplicate did not take over as Instance, so destroying the original leaves none, and the
    // scene light goes with it.
    manager.Owner().DestroyImmediate();
    EXPECT_FALSE(second.PointLight());
    EXPECT_FALSE(NoxaPointLightManager::Instance());
}

}  // namespace

}  // namespace noxa::test
