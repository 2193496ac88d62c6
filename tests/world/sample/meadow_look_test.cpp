#include <ranges>

#include "engine/audio/audio_source.h"
#include "engine/gfx/cameras/camera.h"
#include "engine/gfx/device/graphics_info.h"
#include "engine/gfx/device/screen.h"
#include "engine/gfx/lighting/light.h"
#include "engine/os/settings.h"
#include "support/pixel_test.h"
#include "support/world/sample_world.h"

namespace noxa {
namespace {

/// The meadow as the sample's scripts set it up, seen by the world camera held still where a test puts it. Each
/// feature is judged by a few pixels with it on against the same view with it switched off.
class MeadowLook : public test::SampleWorld {
protected:
    MeadowLook()
        : SampleWorld(320, 180,
                      {"scene/meadow", "scene/meadow_props", "scene/east", "actor/player", "effect/skills", "ui/common",
                       "uires/launch"}) {
        RunLua(R"(
            Meadow, Hero, Quality = require "world/meadow", require "world/hero", require "world/quality"
            Meadow.Enter(function() entered = true end))");
        StepUntil([&] { return Eval("entered").IsTruthy(); });
        RunLua("Quality.Choose(3) Meadow.rig.enabled = false");
    }

    /// Puts the camera at `eye`, looking at `target`, and lets the level stream in and settle around it.
    void Look(Vector3 eye, Vector3 target) {
        Transform& camera = Camera::Main()->GetTransform();
        camera.SetPosition(eye);
        camera.LookAt(target);
        StepUntil(
            [&] { return !Eval("SceneObject.Find('Streamer'):GetComponent('DS_SceneManager').IsLoading").IsTruthy(); });
        Step(40);
    }

    /// The pixel where a point of the world is seen, after a frame more.
    Color32 Seen(Vector3 point, Vector2 shift = {}) {
        Step(2);
        const Vector3 screen = Camera::Main()->WorldToScreenPoint(point);
        const int x = static_cast<int>(screen.x + shift.x), y = static_cast<int>(screen.y + shift.y);
        EXPECT_TRUE(x >= 0 && y >= 0 && x < Screen::Width() && y < Screen::Height() && screen.z > 0)
            << "out of view: " << screen.x << " " << screen.y;
        return test::PixelAt(x, y);
    }

    static std::string Text(Color32 color) { return testing::PrintToString(color); }
    static int Brightness(Color32 color) { return color.r + color.g + color.b; }
    static int Difference(Color32 a, Color32 b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }

    Vector3 HeroAt(Vector3 place) {
        SetGlobal("place", place);
        RunLua("Meadow.hero.transform.position = place");
        Step(3);
        return Find<Transform>("Hero").Position();
    }
};

TEST_F(MeadowLook, ThePondMirrorsWhatStandsAboveItOnlyWhileReflectionsRender) {
    const Vector3 pond = Find<Transform>("Pond").Position();
    Look(pond + Vector3(0, 3, -9), pond);
    const Color32 mirrored = Seen(pond);
    RunLua("RenderQuality.RenderReflection = false");
    const Color32 plain = Seen(pond);
    EXPECT_GT(Difference(mirrored, plain), 30) << Text(mirrored) << " " << Text(plain);
}

TEST_F(MeadowLook, TheSunFlaresWhileFlaresRenderAndFadesBehindACottage) {
    const Vector3 cottage = Find<Transform>("cottage").Position();
    // Looking towards the sun, low over the hills.
    const Vector3 eye(48, 4, 30), sunward = -Find<Transform>("Directional light").Forward();
    Look(eye, eye + sunward);
    const Vector3 sun = eye + sunward * 150.f;
    const Vector2 beside(0, -12);  // The flare's glow, below the sun's disc.
    const Color32 flaring = Seen(sun, beside);
    RunLua("RenderQuality.RenderLensFlare = false");
    const Color32 bare = Seen(sun, beside);
    const int seenGain = Brightness(flaring) - Brightness(bare);
    EXPECT_GT(seenGain, 20) << Text(flaring) << " " << Text(bare);

    // A cottage right in front of the eye: the flare all but fades out, though the switch is on again. The cottage
    // stays as it is, though it stands between the camera and the hero.
    RunLua(R"(
        RenderQuality.RenderLensFlare = true
        Meadow.rig._mainCamera:GetComponent("CameraOcclusionTrans"):SetMaskEnable(false))");
    Look(cottage - sunward * 6.f + Vector3(0, 1.5f, 0), cottage - sunward * 6.f + Vector3(0, 1.5f, 0) + sunward);
    Step(120);
    const Color32 hidden = Seen(cottage + Vector3(0, 2, 0));
    RunLua("RenderQuality.RenderLensFlare = false");
    const Color32 unflared = Seen(cottage + Vector3(0, 2, 0));
    EXPECT_LT(Brightness(hidden) - Brightness(unflared), seenGain / 8) << Text(hidden) << " " << Text(unflared);
}

TEST_F(MeadowLook, ALanternLightsTheGroundAroundItByAPooledLight) {
    const Vector3 lantern = Find<Transform>("Lanterns").Child(0).Position();
    const Vector3 lamp = lantern + Vector3(0, 2.15f, 0), ground = lantern + Vector3(1.2f, 0.05f, -1.2f);
    Look(lamp + Vector3(0, 1, -6), lamp - Vector3(0, 1, 0));
    const Color32 lit = Seen(ground);
    RunLua("Meadow.LightLanterns(0)");
    const Color32 unlit = Seen(ground);
    EXPECT_GT(lit.r, unlit.r + 8) << Text(lit) << " " << Text(unlit);
}

TEST_F(MeadowLook, TheEasternShrineStreamsInWithItsLightAndItsLoopingChimeAsItComesNear) {
    // The highest layer shows within 35 metres of the camera.
    Look({48, 6, 38}, {86, 2, 20});
    EXPECT_FALSE(SceneObject::Find("Shrine"));

    const Vector3 shrine(86, 2, 20);
    Look(shrine + Vector3(-1, 4, -9), shrine);
    SceneObject* found = SceneObject::Find("Shrine");
    ASSERT_TRUE(found && found->ActiveInHierarchy());
    const auto* chime = found->GetComponent<AudioSource>();
    ASSERT_TRUE(chime && chime->Clip());
    EXPECT_TRUE(chime->loop);
    EXPECT_TRUE(chime->IsPlaying());

    // The brazier's light warms the stones round it.
    const Vector3 middle = found->GetTransform().Position();
    Look(middle + Vector3(-1, 3, -8), middle + Vector3(0, 1, 0));
    const Vector3 stone = middle + Vector3(3, 1, 0);  // Its inner face, across the fire.
    const Color32 lit = Seen(stone);
    test::KeepScreenshot("eastern_shrine");
    found->GetTransform().Find("Brazier")->Owner().GetComponent<Light>()->SetEnabled(false);
    const Color32 unlit = Seen(stone);
    EXPECT_GT(lit.r, unlit.r + 10) << Text(lit) << " " << Text(unlit);
}

TEST_F(MeadowLook, TheHeroIsDrawnByTheActorShaderWithItsGlobalsAndCastsAFlatShadow) {
    const Vector3 hero = HeroAt({48, 2, 38});
    Look(hero + Vector3(-3, 2.5f, -4), hero + Vector3(0, 0.8f, 0));
    const Vector3 chest = hero + Vector3(0, 1.2f, 0);
    const Color32 usual = Seen(chest);
    RunLua(R"(
        ShaderVariableManager.Instance._actorAmbientColor = Color.New(0.1, 0.1, 1, 1)
        ShaderVariableManager.Instance:UpdateFogInfo())");
    const Color32 bluish = Seen(chest);
    EXPECT_GT(bluish.b - bluish.r, usual.b - usual.r + 20) << Text(usual) << " " << Text(bluish);

    // The shadow falls away from the sun, about one and a half times its height for every metre up.
    const Vector3 shadow = hero + Vector3(0.9f, 0.02f, -1.6f);
    const Color32 shaded = Seen(shadow);
    // The figures' shadows are still found after the collector has run.
    RunLua("collectgarbage('collect') Hero.SetShadows(false)");
    EXPECT_GT(Brightness(Seen(shadow)), Brightness(shaded) + 30);
}

TEST_F(MeadowLook, TheLevelLightsTheFiguresAndTheNovaLightsThoseNearIt) {
    const Vector3 hero = HeroAt({48, 2, 38});
    Look(hero + Vector3(-3, 2.5f, -4), hero + Vector3(0, 0.8f, 0));
    const Vector3 chest = hero + Vector3(0, 1.2f, 0);
    const Color32 usual = Seen(chest);
    // The level's own light on the figures, against the manager's plain white.
    RunLua(R"(
        local manager = ShaderVariableManager.Instance
        level = {manager._actorAmbientColor, manager._actorDirColor, manager._actorSecondLightColor}
        manager._actorAmbientColor, manager._actorDirColor = Color.New(1, 1, 1, 1), Color.New(1, 1, 1, 1)
        manager:UpdateFogInfo())");
    const Color32 plain = Seen(chest);
    EXPECT_GT(Difference(usual, plain), 20) << Text(usual) << " " << Text(plain);
    RunLua(R"(
        local manager = ShaderVariableManager.Instance
        manager._actorAmbientColor, manager._actorDirColor = level[1], level[2]
        manager:UpdateFogInfo())");

    // The skill's cold light on the hero while it lasts, and gone with it.
    SetGlobal("at", hero);
    RunLua(R"(
        LuaHelper.GetResManager():CreateSceneObject("effect/skills", "Nova", function(object)
            object.transform.position = at
            object:SetActive(true)
            nova = object
        end))");
    StepUntil([&] { return Eval("nova").IsTruthy(); });
    const Color32 lit = Seen(chest);
    EXPECT_GT(lit.b, usual.b + 25) << Text(lit) << " " << Text(usual);
    RunLua("nova:Destroy()");
    EXPECT_LT(Difference(Seen(chest), usual), 12);
}

// Figures near the lanterns, each with its own material for its flat shadow at its feet, and each in its own pose.
TEST_F(MeadowLook, ACrowdTakesAFewDrawsAndLooksAsItDoesWithEachFigureDrawnAlone) {
    constexpr int kFigures = 24;
    const Vector3 hero = HeroAt({47, 2, 40});
    SetGlobal("home", hero);
    SetGlobal("figures", kFigures);
    RunLua(R"(
        crowd = {}
        for i = 0, figures - 1 do
            LuaHelper.GetResManager():CreateSceneObject("actor/player", "Hero", function(object)
                object:SetActive(true)
                local figure = Hero.New(object, home + Vector3.New(i % 6 * 1.2 - 3, 0, math.floor(i / 6) * 1.2 + 1))
                figure.animator.speed = 0.5 + i / figures
                crowd[#crowd + 1] = figure
            end)
        end)");
    StepUntil([&] { return Eval<int>("#crowd") == kFigures; });
    Look(hero + Vector3(0, 5, -7), hero + Vector3(0, 0, 3));
    // Frames that take no time leave every pose as it was.
    Step(1, 0);
    const int together = DrawStats::Current().drawCalls;
    const Picture picture = Screen::Capture();
    Settings::Set("SupportsInstancing", "false");
    Step(1, 0);
    // Alone, each figure draws its body, its flat shadow and its shape in the shadow map.
    EXPECT_GE(DrawStats::Current().drawCalls - together, 3 * kFigures - 12) << together;
    // The instanced bodies all come before the instanced flat shadows, so that a foot in a neighbour's shadow is
    // darkened by it whichever of the two the order of their materials puts first. Nothing else may differ.
    const Picture alone = Screen::Capture();
    int darker = 0;
    for (size_t index = 0; index < picture.pixels.size(); ++index) {
        const Color32 with = picture.pixels[index], without = alone.pixels[index];
        if (with == without) continue;
        ++darker;
        EXPECT_LT(Brightness(with), Brightness(without)) << index % picture.width << " " << index / picture.width;
    }
    EXPECT_LE(darker, int(picture.pixels.size() / 200));
}

TEST_F(MeadowLook, ACottageBetweenTheCameraAndTheHeroFadesUntilTheHeroIsSeen) {
    const Vector3 cottage = Find<Transform>("cottage").Position();
    const Vector3 hero = HeroAt(cottage + Vector3(0, 0, 5));
    Look(cottage + Vector3(0, 2.5f, -9), hero + Vector3(0, 1, 0));
    Step(90);
    const Color32 faded = Seen(cottage + Vector3(0, 1.5f, -2));
    RunLua("Meadow.rig._mainCamera:GetComponent('CameraOcclusionTrans'):SetMaskEnable(false)");
    Step(90);
    const Color32 solid = Seen(cottage + Vector3(0, 1.5f, -2));
    EXPECT_GT(Difference(faded, solid), 30) << Text(faded) << " " << Text(solid);
}

TEST_F(MeadowLook, AHeroBehindAFadedCottageIsDrawn) {
    const Vector3 cottage = Find<Transform>("cottage").Position();
    const Vector3 eye = cottage + Vector3(0, 2.5f, -9);
    const Vector3 hero = HeroAt(cottage + Vector3(0, 0, 5));
    Look(eye, hero + Vector3(0, 1, 0));
    Step(90);
    // Seen through the faded cottage, the hero's back as a camera without occlusion culling sees it.
    const Vector3 coat = hero + Vector3(0, 1.1f, 0);
    const Color32 behind = Seen(coat);
    RunLua("Meadow.rig._mainCamera.useOcclusionCulling = false");
    const Color32 unculled = Seen(coat);
    EXPECT_LT(Difference(behind, unculled), 30) << Text(behind) << " " << Text(unculled);
}

TEST_F(MeadowLook, AFadedCottageFadesItsChimneyWithIt) {
    Transform& cottage = Find<Transform>("cottage");
    const Vector3 hero = HeroAt(cottage.Position() + Vector3(0, 0, 5));
    Look(cottage.Position() + Vector3(0, 5, -9), hero + Vector3(0, 1, 0));
    Transform* chimney = cottage.Find("chimney");
    ASSERT_TRUE(chimney);
    const Vector3 top = chimney->Position() + Vector3(0, 1.5f, 0);
    const auto seenWithout = [&] {
        chimney->Owner().SetActive(false);
        const Color32 seen = Seen(top);
        chimney->Owner().SetActive(true);
        return seen;
    };
    Step(90);
    const Color32 faded = Seen(top), fadedWithout = seenWithout();
    RunLua("Meadow.rig._mainCamera:GetComponent('CameraOcclusionTrans'):SetMaskEnable(false)");
    Step(90);
    const Color32 solid = Seen(top), solidWithout = seenWithout();
    EXPECT_GT(Difference(solid, solidWithout), 30) << "the chimney stands there " << Text(solid);
    EXPECT_LT(Difference(faded, fadedWithout), 30) << Text(faded) << " " << Text(fadedWithout);
}

TEST_F(MeadowLook, EachQualityLevelDrawsTheMeadowDifferently) {
    const Vector3 hero = HeroAt({48, 2, 38});
    Look(hero + Vector3(0, 3, -8), hero + Vector3(0, 0, 12));
    std::vector<std::vector<Color32>> pictures;
    for (const int level : {3, 2, 1}) {
        SetGlobal("level", level);
        RunLua("Quality.Choose(level)");
        Step(5);
        std::vector<Color32>& picture = pictures.emplace_back();
        for (int y = 0; y < Screen::Height(); y += 6) {
            for (int x = 0; x < Screen::Width(); x += 6) picture.push_back(test::PixelAt(x, y));
        }
    }
    const auto changed = [](const std::vector<Color32>& a, const std::vector<Color32>& b) {
        int count = 0;
        for (size_t i = 0; i < a.size(); ++i) count += Difference(a[i], b[i]) > 24;
        return count;
    };
    EXPECT_GT(changed(pictures[0], pictures[1]), 20) << "high against middle";
    EXPECT_GT(changed(pictures[1], pictures[2]), 20) << "middle against low";
}

}  // namespace
}  // namespace noxa
