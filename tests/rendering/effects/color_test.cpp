/*
 * Checks how hues and tints reach an effect's lights, projectors, particles and mesh materials,
 * and how NoxaMeshRendererUpdater lays its materials over a model and takes them off again. The
 * colour conversions and the pool of material arrays are tested on their own; the other tests
 * spawn objects from JSON, act on them from C++ or Lua and compare colours, material lists or
 * pixels. Two rules recur: recolouring a projector leaves the shared material as it was, and
 * reverting a mesh effect restores the model's earlier list.
 */
#include "effect_test.h"
#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/gfx/renderers/projector.h"
#include "engine/particles/particle_system.h"
#include "rendering/effects/color_helper.h"
#include "rendering/effects/light_curves.h"
#include "rendering/effects/material_arrays.h"
#include "rendering/effects/mesh_renderer_updater.h"
#include "rendering/lights/point_lights.h"

namespace noxa::test {
namespace {

using Helper = Noxa_ColorHelper;
using Colors = EffectTest;

TEST(ColorLibrary, ReplacesTheHueAndKeepsIntensity) {
    // The strongest channel may exceed 1 and is kept: red at 2 turned to hue 1/3 is green at 2,
    // with alpha untouched. A third argument replaces that strength, so 0.5 gives blue at 0.5.
    // Black has no hue and stays black. Hue 1 wraps round to red, while 1.5 is out of range and
    // gives black with the alpha kept.
    const std::pair<Color, Color> cases[] = {
        {Helper::ConvertRGBColorByHUE({2, 0, 0, 0.5f}, 1 / 3.f), {0, 2, 0, 0.5f}},
        {Helper::ConvertRGBColorByHUE({2, 0, 0}, 2 / 3.f, 0.5f), {0, 0, 0.5f}},
        {Helper::ConvertRGBColorByHUE(Color::black, 0.3f), Color::black},
        {Helper::HSVToColor({1, 1, 1, 1}), {1, 0, 0}},
        {Helper::HSVToColor({1.5f, 1, 1, 0.5f}), {0, 0, 0, 0.5f}},
        {Helper::HSVToColor(Helper::ColorToHSV({0.8f, 0.2f, 0.5f})), {0.8f, 0.2f, 0.5f}},
    };
    for (const auto& [actual, expected] : cases) EXPECT_LT(glm::distance(actual.ToVector(), expected.ToVector()), 1e-4f) << expected.ToHtml();
}

TEST_F(Colors, EveryKindOfPartTakesTheHue) {
    SceneObject& effect = Spawn(R"({"components": [{"type": "NoxaPointLighting", "_lightColor": "red"},
        {"type": "Projector", "material": {"shader": "shaders/glow", "colors": {"_TintColor": "red"}}},
        {"type": "ParticleSystem", "main": {"startColor": "white..red"}}]})");
    auto& system = *effect.GetComponent<ParticleSystem>();
    system.colorOverLifetime.color = Gradient{{{0, {1, 0, 0}}, {0.5f, {1, 1, 0}}, {1, {0, 0, 1}}}, {}};
    // Taken before the change, to show that the projector ends up with a recoloured copy while
    // this material stays red.
    const Ref<Material> shared = effect.GetComponent<Projector>()->material;
    Helper::ChangeObjectColorByHUE(effect, 2 / 3.f);

    std::string colors;
    for (const auto& key : system.colorOverLifetime.color.gradientMax.colorKeys) colors += key.color.ToHtml() + " ";
    // As hues, the keys go from 0, 1/6 and 2/3 to 2/3, 1/3 and 5/6. The first key takes the
    // requested hue; the other two move on by 1/6 each.
    EXPECT_EQ(colors, "0000FFFF 00FF00FF FF00FFFF ");
    EXPECT_EQ(system.main.startColor.Evaluate(0, 0).ToHtml(), "0000FFFF");
    EXPECT_EQ(effect.GetComponent<NoxaPointLighting>()->_lightColor.ToHtml(), "0000FFFF");
    EXPECT_EQ(effect.GetComponent<Projector>()->material->GetColor("_TintColor").ToHtml(), "0000FFFF");
    EXPECT_EQ(shared->GetColor("_TintColor").ToHtml(), "FF0000FF");
}

TEST_F(Colors, AMeshEffectFadesRecoloursAndLeavesNoTrace) {
    OpenScreen(64, 64);
    SceneObject& model = SpawnModel("#202020");
    // At 16 pixels per unit this second model appears around pixel 32 + 1.5 * 16 = 56, where it is
    // checked to keep its plain 32, 32, 32.
    Instantiate(model, {1.5f, 1.5f, 0}, {});
    SetGlobal("model", ToValue(model));
    SceneObject& aura = LoadSkill("aura", "Aura");
    // The skill is still inactive, hence Inactive::Include. With emission off, no particle can
    // land on the compared pixels.
    auto& embers = *aura.GetComponentInChildren<ParticleSystem>(Inactive::Include);
    embers.emission.enabled = false;
    Step();
    const auto before = Picture();

    // Applying the effect twice to the same model must not stack it: one material of the model
    // plus one of the effect remain.
    RunLua(R"(aura.transform:SetParent(model.transform, false) aura:SetActive(true)
              effect = aura:GetComponent(NoxaMeshRendererUpdater)
              effect:UpdateMeshEffect(model) effect:UpdateMeshEffect(model))");
    EXPECT_EQ(model.GetComponent<Renderer>()->SharedMaterials().size(), 2u);
    EXPECT_NEAR(embers.main.startSize.constantMax, 0.08f, 1e-4);
    EXPECT_EQ(embers.shape.shapeType, ParticleShapeType::SkinnedMeshRenderer);
    Step(22);
    // The effect adds its light to the model's 32 and fades in: about half of (64, 32, 6) by now,
    // and all of it 24 frames later.
    EXPECT_THAT(PixelAt(32, 32), IsColor(32 + 31, 32 + 16, 32 + 3, 5));
    Step(24);
    EXPECT_THAT(PixelAt(32, 32), IsColor(32 + 64, 32 + 32, 32 + 6, 5));
    RunLua("effect.Color = Engine.Color.blue");
    Step();
    // The new colour brings its hue alone. The strongest channel stays at 64 and the weakest at 6,
    // so (64, 32, 6) turns into (6, 6, 64).
    EXPECT_THAT(PixelAt(32, 32), IsColor(32 + 6, 32 + 6, 32 + 64, 5));
    EXPECT_THAT(PixelAt(56, 56), IsColor(32, 32, 32));

    RunLua("effect.IsActive = false");
    Step();
    EXPECT_TRUE(embers.IsStopped());
    RunLua("effect:RevertEffectRenderer()");
    Step();
    EXPECT_EQ(Picture(), before);
}

TEST_F(Colors, AnEffectOnItsOwnParticlesObjectAppliesItselfOnce) {
    // The updater shares its object with a ParticleSystem and starts through autoActive, without a
    // call from a script. The model must gain one material, not two, and lose it when the effect
    // object is switched off.
    SceneObject& model = Spawn(R"({"name": "Model", "components": [{"type": "MeshRenderer", "sharedMaterials": ["builtin:DefaultMaterial"]}],
        "children": [{"name": "Effect", "components": [{"type": "ParticleSystem"}, {"type": "NoxaMeshRendererUpdater",
            "autoActive": true, "MeshObject": "#Model", "meshEffectMats": [{"shader": "shaders/aura"}]}]}]})");
    EXPECT_EQ(model.GetComponent<Renderer>()->SharedMaterials().size(), 2u);
    model.GetTransform().Find("Effect")->Owner().SetActive(false);
    EXPECT_EQ(model.GetComponent<Renderer>()->SharedMaterials().size(), 1u);
}

TEST(MaterialArrays, JoinInOrderAndComeBackEmptyForReuse) {
    using Manager = NoxaMaterialsPoolManager;
    const std::vector<Ref<Material>> own{&Create<Material>(), &Create<Material>()};
    const Ref<Material> added = &Create<Material>();

    const Manager::Wrapper joined = Manager::CreateNoxaMaterialArray(own, added);
    EXPECT_EQ(joined->materialArray, (std::vector<Ref<Material>>{own[0], own[1], added}));
    // A null material adds no slot. This wrapper is not released, so it does not become available
    // for reuse below.
    EXPECT_EQ(Manager::CreateNoxaMaterialArray(own, Ref<Material>())->materialArray, own);

    Manager::ReleaseMaterialArray(joined);
    // Releasing empties the slots but keeps their number, so the pool holds on to no material.
    EXPECT_EQ(joined->materialArray, std::vector<Ref<Material>>(3));
    // A second release of the same wrapper is refused; otherwise the pool could hand one array to
    // two users.
    EXPECT_THROW(Manager::ReleaseMaterialArray(joined), Error);
    // The released wrapper comes back, refitted from three slots to two.
    EXPECT_EQ(Manager::CreateNoxaMaterialArray({}, own), joined);
    EXPECT_EQ(joined->materialArray, own);
    Manager::ReleaseMaterialArray(nullptr);
}

TEST_F(Colors, AMeshEffectFollowsOrReplacesTheModelsMaterialsUntilReverted) {
    for (const bool replaces : {false, true}) {
        SceneObject& model = Spawn(R"({"components": [{"type": "MeshRenderer",
            "sharedMaterials": ["builtin:DefaultMaterial", {"shader": "shaders/glow"}]}]})");
        // Copied by value, because the renderer's own list changes while the effect is on.
        const std::vector<Ref<Material>> own = model.GetComponent<Renderer>()->SharedMaterials();
        SceneObject& aura = Spawn(Format(R"({{"components": [{{"type": "NoxaMeshRendererUpdater",
            "IsFirstMeshMaterial": {0}, "meshEffectMats": [{{"shader": "shaders/aura"}}]}}]}})", replaces ? "true" : "false"));
        SetGlobal("model", ToValue(model));
        SetGlobal("effect", ToValue(*aura.GetComponent<NoxaMeshRendererUpdater>()));
        RunLua("effect:UpdateMeshEffect(model)");
        const std::vector<Ref<Material>>& shown = model.GetComponent<Renderer>()->SharedMaterials();
        // Two own materials plus the effect's make 3, or the effect's alone makes 1. ASSERT stops
        // the test here on a wrong size, before back() and the range below rely on it.
        ASSERT_EQ(shown.size(), replaces ? 1u : 3u);
        EXPECT_EQ(shown.back()->GetShader()->Name(), "NoxaShader/Effect/Aura");
        if (!replaces) {
            EXPECT_EQ(std::vector(shown.begin(), shown.begin() + 2), own);
        }
        RunLua("effect:RevertEffectRenderer()");
        EXPECT_EQ(model.GetComponent<Renderer>()->SharedMaterials(), own);
    }
}

TEST_F(Colors, ScriptsRecolourAMeshEffectByHueBrightnessOrItsDefault) {
    SceneObject& model = Spawn(R"({"name": "Model", "components": [{"type": "MeshRenderer",
        "sharedMaterials": [{"shader": "shaders/glow", "colors": {"_TintColor": "red"}}]}],
        "children": [{"components": [{"type": "NoxaMeshRendererUpdater", "MeshObject": "#Model", "DefaultColor": "blue"}]}]})");
    SetGlobal("effect", ToValue(*model.GetComponentInChildren<NoxaMeshRendererUpdater>()));
    // Fetches the material afresh on each call, as recolouring may put another one in its place.
    const auto tint = [&] { return model.GetComponent<Renderer>()->SharedMaterial()->GetColor("_TintColor").ToHtml(); };
    // The cases run in order on one effect and build on each other. Brightness 0.5 turns FF into
    // 80, and the third case still has it. That case passes red, but with true the hue comes from
    // DefaultColor, which is blue.
    const std::pair<const char*, const char*> cases[] = {
        {"effect:SetEffectColorByHUE(2 / 3)", "0000FFFF"},
        {"effect:SetEffectColorByHUE(1 / 3, 0.5)", "008000FF"},
        {"effect:SetEffectColorByHUE(Engine.Color.red, true)", "000080FF"},
    };
    for (const auto& [script, expected] : cases) {
        RunLua(script);
        EXPECT_EQ(tint(), expected) << script;
    }
    // The effect's own colour is blue at full strength, not the dimmed 000080 seen on the
    // material.
    EXPECT_EQ(Eval<Color>("effect.Color").ToHtml(), "0000FFFF");
}

TEST_F(Colors, LightCurvesRunHoldAndLoop) {
    SceneObject& lamp = Spawn(R"({"components": [{"type": "NoxaPointLighting"},
        {"type": "NoxaLightCurves", "TimeScale": 2, "TimeRate": 0.5, "IsLoop": true, "IntensityScale": 4}]})");
    // Readings at about 1, 2, 3 and 4 seconds: the intensity climbs to 4 over the two seconds of
    // TimeScale, holds for one, and is half way up again a second later. The extra thousandth puts
    // each sample just past the whole second, and the tolerance absorbs it.
    for (const float expected : {2.f, 4.f, 4.f, 2.f}) {
        Step(1, 1.001);
        EXPECT_NEAR(lamp.GetComponent<NoxaPointLighting>()->_lightParams.y, expected, 0.02);
    }
}

}  // namespace
}  // namespace noxa::test
