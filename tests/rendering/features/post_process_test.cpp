/*
 * Exercises the full-screen effects through a controller that owns a volume, partly from Lua as
 * scripts would use it and partly by overriding effect parameters directly. An effect has to be
 * added to the controller's profile before it can show. The world is given simple colours, such as
 * stripes or plain black, so that the expected pixels can be worked out by hand.
 */
#include "engine/gfx/pipeline/quality.h"
#include "engine/gfx/post/post_processor.h"
#include "rendering/features/interface_stage.h"
#include "rendering/features/post_process_controller.h"
#include "rendering/features/screen_effects.h"
#include "rendering/quality/scene_performance.h"

namespace noxa::test {
namespace {

class PostProcessTest : public InterfaceStageTest {
protected:
    PostProcessTest() {
        // The controller needs the camera's data and a volume before Lua switches post-processing
        // on in the last line of this constructor.
        controller.cameraData = camera.Data();
        controller.volume = controller.Owner().AddComponent<Volume>();
        SetGlobal("post", controller);
        RunLua("post.PostProcessEnabled = true; Color = Engine.Color");
    }
    template <class Effect>
    Effect& Add() {
        return controller.volume->OwnProfile().Add<Effect>();
    }

    PostProcessController& controller = AddNew<PostProcessController>();
};

TEST_F(PostProcessTest, AColourMaskTintsTheWorldHoldsAndClearsButLeavesTheInterface) {
    AddGraphic<Image>({0, 0, 8, 8}, kGreen);
    RunLua("post:PlayColorMask(0.2, 0.2, 1, Color.New(1, 0, 0, 1), false)");
    EXPECT_THAT(Draw(), IsColor(0, 0, 0)) << "the profile has no mask yet";

    RunLua("post:Add(ColorMask.GetClassType()); post:PlayColorMask(0.2, 0.2, 1, Color.New(1, 0, 0, 1), false)");
    Step(1);
    // The mask is still fading in after these frames, hence the wide tolerance around half red.
    EXPECT_THAT(Draw(), IsColor(128, 0, 0, 70));
    Step(20);
    EXPECT_THAT(CenterPixel(), IsColor(255, 0, 0));
    EXPECT_THAT(PixelAt(4, 4), IsColor(0, 255, 0));
    Step(10);
    EXPECT_THAT(CenterPixel(), IsColor(0, 0, 0));

    // With false as the last argument, the times of the earlier call stay in force and only the
    // colour is taken, so the mask is still up after 15 frames. The call with true takes the short
    // times too, and the mask is gone after 5.
    RunLua("post:PlayColorMask(0, 0, 0.1, Color.New(0, 0, 1, 1), false)");
    Step(15);
    EXPECT_THAT(CenterPixel(), IsColor(0, 0, 255)) << "the first times, with the new colour";
    RunLua("post:PlayColorMask(0, 0, 0.1, Color.New(0, 0, 1, 1), true)");
    Step(5);
    EXPECT_THAT(CenterPixel(), IsColor(0, 0, 0));
}

TEST_F(PostProcessTest, ARippleDisplacesThePictureAndEndsOnTheOriginalEachTime) {
    AddStripes();
    Add<Ripple>();
    Step();
    const auto plain = Frame();
    // The second round shows that a finished ripple can be played again and leaves no displacement
    // behind.
    for (int round = 0; round < 2; ++round) {
        RunLua("post:PlayRipple(1, false)");
        Step(8);
        EXPECT_FALSE(Frame() == plain);
        Step(25);
        EXPECT_TRUE(Frame() == plain);
    }
}

TEST_F(PostProcessTest, ADistortionShowsAloneAndUnderAFullScreenEffectUntilItIsSwitchedOff) {
    AddStripes();
    Material& haze = SampleMaterial("NoxaShader/Effect/Distortion");
    // A shift of 4 / 64 of the picture is 4 pixels, one stripe. Pixel 33 lies in the white stripe
    // from 32 to 35, so it must turn black.
    haze.SetFloat("_Strength", 4 / 64.f);
    AddQuad(haze);
    ColorMask& mask = Add<ColorMask>();
    mask.tint.Override(kRed);

    // Both sample counts are tried with the mask off and on, so the distortion is checked alone
    // and as the input of a later effect. Half a red mask over black gives 128, 0, 0.
    for (const int samples : {1, 4}) {
        Quality::Pipeline().msaaSamples = samples;
        mask.intensity.Override(0);
        Step();
        EXPECT_THAT(PixelAt(33, 32), IsColor(0, 0, 0)) << "a white stripe shows its neighbour";
        mask.intensity.Override(0.5f);
        Step();
        EXPECT_THAT(PixelAt(33, 32), IsColor(128, 0, 0));
    }
    RunLua("RenderQuality.RenderDistortion = false; post:DisableAll()");
    Step();
    EXPECT_THAT(PixelAt(33, 32), IsColor(255, 255, 255));
    EXPECT_EQ(RenderTexture::TemporariesOnLoan(), 0);
}

TEST_F(PostProcessTest, RadialBlurStreaksTheEdgesAndCausticsBrighten) {
    AddStripes().SharedMaterial()->SetMainColor({0.5f, 0.5f, 0.5f});
    RadialBlur& blur = Add<RadialBlur>();
    blur.layers.Override(6);
    blur.factor.Override(0.05f);
    Step();
    EXPECT_THAT(PixelAt(33, 32), IsColor(128, 128, 128));
    // Pixel 58 lies in a stripe of 128. Near the edge the blur mixes it evenly with black to about
    // 64, while pixel 33, close to the centre, hardly moves and keeps its value.
    EXPECT_THAT(PixelAt(58, 32), IsColor(64, 64, 64, 25));

    blur.active = false;
    WaterCausticsSettings& water = AddNew<ScenePerformance>().waterCausticsSettings;
    water.enabled = true;
    water.texture = Texture2D::White();
    water.color = kBlue;
    Step();
    // The blue light is added to the grey stripe: red and green stay at 128 and blue is capped at
    // 255.
    EXPECT_THAT(PixelAt(58, 32), IsColor(128, 128, 255));
}

TEST_F(PostProcessTest, OnlyMarkedEffectsBloomUntilTheSceneIsGivenItsShare) {
    AddQuad(MaterialOf("Unlit"), {-0.6f, 0, 0}, 0.25f);
    AddQuad(SampleMaterial("NoxaShader/Effect/Glow"), {0.6f, 0, 0}, 0.25f);
    Bloom& bloom = Add<Bloom>();
    bloom.intensity.Override(4);
    bloom.threshold.Override(0.2f);
    Step();
    // Beside a quad, its bloom reads from 20 to 32 on the renderers that the client is tested with, and none reads 0.
    EXPECT_GT(Seen({0.6f, 0.2f}).r, 10);
    EXPECT_LT(Seen({-0.6f, 0.2f}).r, 5);
    // Until now the plain quad on the left had no bloom although it passes the threshold; a factor
    // of 1 lets the scene take part.
    Add<SceneBloom>().factor.Override(1);
    EXPECT_GT(Draw({-0.6f, 0.2f}).r, 10);
}

TEST_F(PostProcessTest, ALookupTableIsChosenByName) {
    // Every entry is green, so even the black background turns green once the table is applied.
    Texture2D& table = Create<Texture2D>(Picture(4, 2, {0, 255, 0}));
    table.SetName("Poison");
    controller.lutTextures = {nullptr, table};
    EXPECT_FALSE(controller.SetLutTexture("Poison"));
    Add<ColorLookup>();
    EXPECT_TRUE(controller.SetLutTexture("Poison"));
    EXPECT_THAT(Draw(), IsColor(0, 255, 0));
    // This call returns false but still has an effect: the table is taken off and the picture is
    // black again.
    EXPECT_FALSE(controller.SetLutTexture(""));
    EXPECT_THAT(Draw(), IsColor(0, 0, 0));
}

}  // namespace

}  // namespace noxa::test
