/*
 * Checks how the interface is laid over the world: which camera it stacks on, at what resolution
 * it is drawn, how blurred panels capture what is behind them, and how models are shown inside
 * images. The tests change a scene between steps and compare pixels, camera counts and borrowed
 * render textures. Many effects take several frames to settle, so a change made before or after a
 * given Step decides which picture is captured.
 */
#include "engine/gfx/pipeline/quality.h"
#include "engine/gui/canvas/canvas_scaler.h"
#include "rendering/features/image_effect.h"
#include "rendering/features/interface_stage.h"
#include "rendering/features/ui_process_feature.h"
#include "engine/reflect/serializer.h"

namespace noxa::test {
namespace {

using InterfaceTest = InterfaceStageTest;

TEST_F(InterfaceTest, TheInterfaceLiesOverTheLatestMainCameraOrOverItsOwnColour) {
    AddQuad(MaterialOf("Unlit", kRed));
    AddGraphic<Image>({0, 0, 8, 8}, kGreen);
    // Draw renders the frame that the second check reads, so the order of the two matters. The
    // graphic must stay green whatever lies behind it.
    const auto expectBehind = [&](int red, int blue) {
        EXPECT_THAT(Draw(), IsColor(red, 0, blue));
        EXPECT_THAT(PixelAt(4, 4), IsColor(0, 255, 0));
    };
    camera.Owner().SetActive(false);
    expectBehind(0, 255);
    camera.Owner().SetActive(true);
    expectBehind(255, 0);

    Camera& other = AddFlatCamera();
    // With nothing to draw and a greater depth, this camera gives a black world, which tells it
    // apart from both the red quad and the blue background.
    other.cullingMask = 0;
    other.depth = 1;
    other.Owner().AddComponent<CameraExtensionData>();
    expectBehind(0, 0);
    // Switching the cameras on and off repeatedly must not stack the interface camera twice. The
    // loop ends with this camera inactive, so the interface falls back to the first one, yet the
    // list below still counts both.
    for (const bool active : {false, true, false}) other.Owner().SetActive(active);
    for (const bool active : {false, true}) uiCamera.SetActive(active);
    expectBehind(255, 0);
    EXPECT_EQ(camera.Data().cameraStack.size(), 1u);
    EXPECT_EQ(CameraManager::GetCameraList(GameCameraType::MainCamera, false)->size(), 2u);
}

TEST_F(InterfaceTest, TheInterfaceStaysSharpOverAWorldOfLowResolution) {
    // The world is drawn at 64 * 0.125 = 8 pixels across, so an interface drawn at that scale
    // could not have an edge exactly between columns 2 and 3.
    Quality::Pipeline().renderScale = 0.125f;
    AddGraphic<Image>({0, 0, 3, 64});
    Step(11, 0.25);
    EXPECT_THAT(PixelAt(2, 30), IsColor(255, 255, 255));
    EXPECT_THAT(PixelAt(3, 30), IsColor(0, 0, 0));
    // Eleven steps of 0.25 make 2.75 s. The components are the fractional parts of that time
    // divided by 1, 2, 4 and 8: 2.75 gives 0.75, 1.375 gives 0.375, and the last two are below 1
    // already.
    EXPECT_EQ(Shader::Globals().GetVector("_TimeData"), Vector4(0.75f, 0.375f, 0.6875f, 0.34375f));
}

TEST_F(InterfaceTest, ABlurredBackSettlesInTheTenthFrameAndIsCapturedAnewWhenReopened) {
    Material& stripes = *AddStripes().SharedMaterial();
    SceneObject& panel = AddGraphic<RawImage>({0, 0, 64, 64}).Owner();
    panel.AddComponent<UIBlurBack>();
    Step();
    // The blur has captured the black and white stripes in the first frame, so turning them red
    // now must not show: the tenth frame is still grey, the mean of black and white.
    stripes.SetMainColor(kRed);
    Step(8);
    const auto ninth = Frame();
    Step();
    const auto tenth = Frame();
    EXPECT_THAT(CenterPixel(), IsColor(128, 128, 128, 25));

    SceneObject& second = AddGraphic<RawImage>({0, 0, 64, 64}).Owner();
    second.AddComponent<UIBlurBack>();
    AddNew<UIBlurBack>();
    EXPECT_EQ(UIProcessRF::UIBlurReference(), 2) << "one without an image takes no part";
    Step(10);
    EXPECT_FALSE(ninth == tenth);
    // The second panel covers the first with the same picture, so the frame matches the tenth
    // exactly. This also shows that the blur stopped changing there.
    EXPECT_TRUE(Frame() == tenth);

    second.SetActive(false);
    panel.SetActive(false);
    // Once the last blurred panel is hidden, the captured picture has to be given back. Reopening
    // then captures the stripes as they are now, and red with black averages to 128, 0, 0.
    EXPECT_EQ(RenderTexture::TemporariesOnLoan(), 0);
    panel.SetActive(true);
    Step(10);
    EXPECT_THAT(CenterPixel(), IsColor(128, 0, 0, 25));
}

TEST_F(InterfaceTest, TheContinuousBlurFollowsTheWorld) {
    // Without this setting the stripes turned green after 20 frames would never reach the panel.
    UIProcessRF::Instance()->blurBackSettings.JustOneFrame = false;
    Material& stripes = *AddStripes().SharedMaterial();
    AddGraphic<RawImage>({0, 0, 64, 64}).Owner().AddComponent<UIBlurBack>();
    Step(20);
    stripes.SetMainColor(kGreen);
    Step(3);
    EXPECT_THAT(CenterPixel(), IsColor(0, 128, 0, 25));
}

TEST_F(InterfaceTest, ADissolveShowsOnlyOnceASetterHasRun) {
    Image& image = AddGraphic<Image>({0, 0, 64, 64}, kGreen);
    auto& effect = image.Owner().AddComponent<ImageEffect>();
    OverwriteFromJson(Json::Parse(R"({"m_Enabled": true, "m_Amount": 0.5})"), ViewOf(effect.dissolve));
    // The JSON has already put 0.5 into the field, so this call changes nothing and the keyword
    // stays off. Setting the guide texture below is a real change and brings the effect into the
    // material.
    effect.dissolve.SetAmount(0.5f);
    Step();
    EXPECT_FALSE(image.GetMaterial().IsKeywordEnabled("CUSTOM_UI_DISSOLVE"));

    Picture guide(2, 1, {0, 0, 0});
    guide.At(1, 0) = {255, 255, 255};
    effect.dissolve.SetGuideTex(Create<Texture2D>(guide));
    Step();
    // At an amount of 0.5 the black half of the guide is dissolved and the white half stays.
    // Destroying the component must bring the dissolved half back.
    EXPECT_THAT(PixelAt(16, 32), IsColor(0, 0, 0));
    EXPECT_THAT(PixelAt(48, 32), IsColor(0, 255, 0));

    effect.DestroyImmediate();
    Step();
    EXPECT_THAT(PixelAt(16, 32), IsColor(0, 255, 0));
}

class ModelTextureTest : public InterfaceStageTest {
protected:
    ModelTextureTest() {
        Layers::SetName(kModelLayer, "UIModel");
        camera.backgroundColor = kBlue;
    }
    UIRenderTextureRenderer& AddView(Rect area) {
        auto& view = AddGraphic<RawImage>(area).Owner().AddComponent<UIRenderTextureRenderer>();
        view.SetOffset({0, 0, 5});
        view.orthographic = true;
        return view;
    }

    static constexpr int kModelLayer = 11;
    // Must stay declared before the model, whose initializer uses it.
    Material& skin = SampleMaterial("UI/Models/EnvCubeMap/CubeMap_Actor", kRed);
    MeshRenderer& model = AddShape(Primitive::Cube, skin);
};

TEST_F(ModelTextureTest, EachImageShowsItsOwnModelOverWhatIsBehindIt) {
    canvas.Owner().AddComponent<CanvasScaler>().referenceResolution = {64, 64};
    auto &left = AddView({0, 0, 30, 64}), &right = AddView({32, 0, 32, 64});
    left.SetModel(model.Owner());
    right.SetModel(AddShape(Primitive::Cube, SampleMaterial(kActor, kGreen)).Owner());
    Step(2);
    EXPECT_THAT(PixelAt(15, 32), IsColor(255, 0, 0, 20));
    EXPECT_THAT(PixelAt(48, 32), IsColor(0, 255, 0, 20));
    EXPECT_THAT(PixelAt(15, 60), IsColor(0, 0, 255));
    EXPECT_EQ(left.Owner().GetComponent<RawImage>()->GetTexture()->Size(), Vector2(32, 64));
    EXPECT_EQ(right.RenderTargetNode()->GetTransform().Position(), Vector3(60, 100, 0));
    // The world, the interface and one camera for each of the two models. Moving the right image
    // off the screen below saves its camera.
    EXPECT_EQ(DrawStats::Current().cameras, 4);

    right.GetTransform().Translate({100, 0, 0});
    Step();
    EXPECT_EQ(DrawStats::Current().cameras, 3);

    const SceneObject* node = left.RenderTargetNode();
    EXPECT_EQ(model.Owner().Layer(), kModelLayer);
    // Destroying a view and disabling one must both undo what showing a model changed: its layer,
    // its material and the borrowed texture. The freed node is then handed to the next view.
    left.DestroyImmediate();
    right.SetEnabled(false);
    EXPECT_EQ(model.Owner().Layer(), Layers::kDefault);
    EXPECT_EQ(model.SharedMaterial(), &skin);
    EXPECT_EQ(RenderTexture::TemporariesOnLoan(), 0);
    EXPECT_EQ(AddView({}).RenderTargetNode(), node);
}

TEST_F(ModelTextureTest, AnImageBeyondTheReferenceResolutionIsDrawnWhileItIsOnTheScreen) {
    // A narrower reference than the screen, as a tall phone's is beside a 16:9 design: the canvas expands to the
    // screen, and an image at its right edge lies outside the reference's middle rectangle but on the screen.
    auto& scaler = canvas.Owner().AddComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
    scaler.referenceResolution = {32, 64};
    // Expand takes the smaller of 64 / 32 and 64 / 64, so the scale is 1 and the canvas is 64
    // units wide. The reference's middle rectangle covers x from 16 to 48, and this image starts
    // at 50.
    auto& edge = AddView({50, 0, 14, 64});
    edge.SetModel(model.Owner());
    Step(2);
    EXPECT_THAT(PixelAt(57, 32), IsColor(255, 0, 0, 20));
}

TEST_F(ModelTextureTest, AnImageWithoutAScalerOrWithoutPixelsIsPassedOver) {
    auto& view = AddView({8, 8, 0.5f, 32});
    view.SetModel(model.Owner());
    // The first two frames run without a scaler. After one is added, the image is still only half
    // a pixel wide, so the count stays at the world and interface cameras until the image gets a
    // real size.
    Step(2);
    canvas.Owner().AddComponent<CanvasScaler>();
    Step(2);
    EXPECT_EQ(DrawStats::Current().cameras, 2);
    view.GetRectTransform().SetSizeDelta({32, 32});
    Step();
    EXPECT_EQ(DrawStats::Current().cameras, 3);
}

}  // namespace

}  // namespace noxa::test
