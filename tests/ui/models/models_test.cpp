/*
 * Loads small models and effects into panels and judges them mostly by the colour of single
 * pixels. The materials are flat and the boxes have round sizes, so a pixel tells whether a model
 * is drawn, cut off, blended or covered. Loading takes several frames: a test asks through Lua,
 * waits until its callback has filled the `loaded` table and then looks at the screen. Other tests
 * follow who owns a model, how lights and effects are put back, and small layout helpers, and a
 * last one draws many parts together.
 */
#include "engine/gfx/renderers/mesh_renderer.h"
#include "engine/gfx/resources/render_texture.h"
#include "engine/gui/graphics/raw_image.h"
#include "engine/gui/graphics/rect_mask.h"
#include "engine/gui/text/sdf_text.h"
#include "engine/gui/text/text.h"
#include "framework/app_const.h"
#include "support/content.h"
#include "support/ui/drawn_panel_test.h"
#include "ui/hud/multi_ply_blood_bar.h"
#include "ui/models/placement_helpers.h"
#include "ui/models/ui_effect.h"
#include "ui/models/ui_effect_node.h"
#include "ui/models/ui_model_renderer.h"
#include "ui/models/ui_model_script.h"
#include "ui/models/ui_model_view.h"
#include "ui/models/ui_particles.h"
#include "ui/sprites/as_image.h"
#include "ui/text/effects/gradient_color.h"
#include "ui/text/effects/text_underline.h"
#include "ui/text/effects/ui_mirror_reflection.h"

namespace noxa::test {

namespace {

// Doubled braces come out of Format as single ones, so the result is JSON with just the mesh and
// the material filled in.
std::string Shape(std::string_view mesh, std::string_view material) {
    return Format(R"({{"components": [{{"type": "MeshFilter", "sharedMesh": "builtin:{0}"}},
                                      {{"type": "MeshRenderer", "sharedMaterials": ["{1}"]}}]}})",
                  mesh, material);
}

/// A green cube, a red pane that is half transparent, and one still particle of green light.
const Files kModels{
    {"Solid.template", Shape("Cube", "Green")},
    {"Pane.template", Shape("Quad", "Glass")},
    {"Light.template", R"({"components": [{"type": "RectTransform", "sizeDelta": [20, 20]},
        {"type": "ParticleSystemRenderer", "sharedMaterials": ["Glow"]},
        {"type": "ParticleSystem", "main": {"startLifetime": 100, "startSpeed": 0, "startSize": 60, "maxParticles": 1},
         "shape": {"enabled": false}, "emission": {"rateOverTime": 600}},
        {"type": "UIParticleRenderer"}, {"type": "UIParticleEffect"}]})"},
    {"Green.asset", R"({"type": "Material", "shader": "shaders/actor",
        "colors": {"_Color": [0, 0, 0, 1], "_RimColor": [0, 0, 0, 1], "_EmissionColor": [0, 1, 0, 1]}})"},
    {"Glass.asset", R"({"type": "Material", "shader": "shaders/glow", "floats": {"_DstBlend": 10},
        "colors": {"_TintColor": [1, 0, 0, 0.5]}})"},
    {"Glow.asset", R"({"type": "Material", "shader": "shaders/glow", "colors": {"_TintColor": [0, 1, 0, 1]}})"},
};

// Supplies the bundles, the loading callback and a default panel of 64 by 64, matched by the
// reference height, so that a box's units can be read as pixels.
class ModelsTest : public DrawnPanelTest {
protected:
    explicit ModelsTest(int width = 64, int height = 64)
        : DrawnPanelTest({{"models", kModels},
                          {"prefabs/uimodel/light", {{"UiModelLight1.template", "{}"}}},
                          {"uires/item", SourceFiles("sample/bundles/uires/item")}},
                         width, height) {
        AppConst::ReferenceScreenHeight = 64;
        // A failed or cancelled load is stored as false, because a nil would add no entry and the
        // length of the table could not count it.
        RunLua(R"(loaded, V = {}, Engine.Vector3.New
                  function Loaded(model) loaded[#loaded + 1] = model or false end)");
    }

    /// On a new object that scripts know as `shown`.
    template <class T>
    T& Shown(Rect area = {0, 0, 64, 64}, SceneObject* parent = nullptr) {
        SceneObject& object = Box(area, parent);
        // The image has to be on the object before the model script is added.
        if (std::same_as<T, UIModelScript>) object.AddComponent<RawImage>();
        T& component = object.AddComponent<T>();
        SetGlobal("shown", &component);
        return component;
    }

    void AwaitCallbacks(int count) {
        StepUntil([&] { return Eval<int>("#loaded") >= count; });
        // The extra frames let a surplus callback show itself and the new model get drawn.
        Step(3);
    }

    SceneObject& Load(const std::string& name) {
        // Empties the table first, so an earlier load cannot satisfy the wait.
        RunLua(Format("loaded = {{}}; LuaHelper.GetResManager():CreateSceneObject('models', '{0}', Loaded)", name));
        AwaitCallbacks(1);
        return *Eval<Ref<SceneObject>>("loaded[1]");
    }
};

TEST_F(ModelsTest, AViewBlendsItsLatestModelOverThePanelAndTurnsItWhenDragged) {
    Sheet({0, 0, 32, 64}, Color::white);
    Sheet({32, 0, 32, 64}, {0, 0, 1});
    Shown<UIModelView>();
    // The second request overtakes the first, which must neither show its model nor call back.
    RunLua(R"(shown.orthographic, shown.enableRotate = true, true
              shown:SetRenderModelByPath("models", "Solid", V(0, 0, 0), V(0, 0, 0), 1, Loaded)
              shown:SetRenderModelByPath("models", "Pane", V(0, 0, 0), V(0, 0, 0), 1, Loaded))");
    AwaitCallbacks(1);
    RunLua("assert(#loaded == 1 and loaded[1] == shown.Model and loaded[1].name:find('Pane'))");
    // Red at half strength over white gives 255, 128, 128, and over blue 128, 0, 128. At 60 the
    // pane has ended and the sheet is bare.
    EXPECT_THAT(PixelAt(20, 32), IsColor(255, 128, 128));
    EXPECT_THAT(PixelAt(44, 32), IsColor(128, 0, 128));
    EXPECT_THAT(PixelAt(60, 32), IsColor(0, 0, 255));

    // Dragging turns the flat pane away from the viewer and so makes it narrower: 44 is uncovered
    // now while 36 still lies behind it.
    finger.Drag({2, 32}, {62, 32}, 3);
    Step();
    EXPECT_THAT(PixelAt(44, 32), IsColor(0, 0, 255));
    EXPECT_THAT(PixelAt(36, 32), IsColor(128, 0, 128));

    // The cube takes the place of the pane, which must be destroyed, and covers the sheet with
    // opaque green.
    RunLua("shown:SetRenderModelByPath('models', 'Solid', V(0, 0, 0), V(0, 0, 0), 1, Loaded)");
    AwaitCallbacks(2);
    EXPECT_FALSE(Eval<bool>("Engine.IsAlive(loaded[1])"));
    EXPECT_THAT(PixelAt(44, 32), IsColor(0, 255, 0));
}

TEST_F(ModelsTest, AModelScriptDrawsItsLatestModelIntoItsImageAndSparesBorrowedOnes) {
    auto& script = Shown<UIModelScript>({8, 8, 48, 48});
    // Here both requests call back, and the assert leaves their order open: exactly one may carry
    // a model, and it must be the one in use.
    RunLua(R"(shown:SetRenderModelByPath("Models", "Pane", V(0, 0, 3), V(0, 0, 0), 1, Loaded)
              LuaHelper.GetPanelManager():SetUIModelByPath(shown, "Models", "Solid", V(0, 0, 3), V(0, 0, 0), 1, 1, Loaded))");
    AwaitCallbacks(2);
    RunLua("assert(not (loaded[1] and loaded[2]) and (loaded[1] or loaded[2]) == shown._renderModel)");
    // The image is 48 wide, and its texture takes the next power of two, 64.
    EXPECT_EQ(script._renderCam->targetTexture->Width(), 64);
    EXPECT_THAT(PixelAt(32, 32), IsColor(0, 255, 0));
    // At 12 the point is inside the image, which begins at 8, but beside the cube.
    EXPECT_THAT(PixelAt(12, 32), testing::Not(IsColor(0, 255, 0)));

    const Ref<Transform> owned = script._renderModel;
    // Hands the script the model it already shows. Clearing the old model without comparing the
    // two would destroy the one being set.
    script.SetRenderModel(owned, {}, {}, 1, 1, false);
    Step();
    ASSERT_TRUE(owned);

    const Ref<Transform> borrowed = SceneObject::Create("Hero").GetTransform();
    // The last argument marks the model as borrowed. The script drops its own model for it, and
    // when the script goes, the borrowed one must live on.
    script.SetRenderModel(borrowed, {}, {}, 1, 1, true);
    script.Owner().Destroy();
    Step(3);
    EXPECT_FALSE(owned);
    EXPECT_TRUE(borrowed);
}

TEST_F(ModelsTest, TheSceneLightTurnsBackInWhateverOrderTheModelsClose) {
    Transform& light = SceneObject::Create("Directional light").GetTransform();
    auto& first = Shown<UIModelScript>();
    first.SetDirLight();
    // The second script finds the light already turned. If it took that for the original
    // direction, closing it last would leave the light wrong.
    auto& second = Shown<UIModelScript>();
    second.SetDirLight();
    first.SetEnabled(false);
    EXPECT_FALSE(Approximately(light.Forward(), kForward));
    second.SetEnabled(false);
    EXPECT_TRUE(Approximately(light.Forward(), kForward));
}

TEST_F(ModelsTest, AModelInAPanelIsCutByItsRectangleAndItsMask) {
    // The mask ends at x 32 and the model's own box covers y 16 to 48. A cube 60 wide would reach
    // past both, so the points at x 36 and at y 52 prove the two cuts separately.
    SceneObject& list = Box({0, 0, 32, 64});
    list.AddComponent<RectMask>();
    Shown<UIModelRenderer>({0, 16, 64, 32}, &list);
    RunLua(
        "shown:SetRenderModelByPath('models', 'Solid', V(0, 0, 0), V(0, 0, 0), 60 / UIModelRenderer.UIScaleBase, "
        "Loaded)");
    AwaitCallbacks(1);
    EXPECT_THAT(PixelAt(28, 32), IsColor(0, 255, 0));
    EXPECT_THAT(PixelAt(36, 32), IsColor(0, 0, 0));
    EXPECT_THAT(PixelAt(28, 52), IsColor(0, 0, 0));
}

TEST_F(ModelsTest, AnEffectLiesBetweenTwoSheetsAndIsCutByItsMask) {
    Sheet({0, 0, 64, 64}, {0, 0, 1});
    SceneObject& list = Box({0, 0, 40, 64});
    list.AddComponent<RectMask>();
    // The red strip is lifted above the effect, so it hides the light at y 10 that the blue sheet
    // lets shine.
    Sheet({0, 0, 64, 20}, {1, 0, 0}).Owner().AddComponent<UIRelativeDepth>().RelativeDepth = 2;
    SceneObject& effect = Load("Light");
    effect.GetTransform().SetParent(&list.GetTransform(), false);

    // A second round switches the effect off and on again, since depth and mask must be set up
    // anew each time it shows.
    for (int showing = 0; showing < 2; ++showing) {
        effect.SetActive(false);
        effect.SetActive(true);
        Step(4);
        // Green light adds to the blue sheet and gives 0, 255, 255. The particle is 60 wide around
        // x 20 and would reach 50, but the mask ends at 40, so 44 stays blue.
        EXPECT_THAT(PixelAt(36, 32), IsColor(0, 255, 255));
        EXPECT_THAT(PixelAt(44, 32), IsColor(0, 0, 255));
        EXPECT_THAT(PixelAt(36, 10), IsColor(255, 0, 0));
    }
    // The effect's rectangle of 20 now spans 45 to 65, wholly beyond the mask, and nothing of it
    // is drawn, although the particle would reach back to 25.
    effect.GetTransform().SetLocalPosition({35, 0, 0});
    Step(2);
    EXPECT_THAT(PixelAt(36, 32), IsColor(0, 0, 255));
}

TEST_F(ModelsTest, AnEffectIsShownThroughItsOwnCameraUntilItIsStopped) {
    auto& effect = Box({}).AddComponent<UIEffect>();
    effect._renderCam = SceneObject::Create("EffectCamera").AddComponent<Camera>();
    const Transform& stage = effect._renderCam->GetTransform();
    effect.SetEffectByPath("models", "Pane", {0, 0, 2}, {}, 3);
    // The effect becomes a child of its camera and takes the layer UIEffect; stopping it removes
    // it again a frame later.
    StepUntil([&] { return stage.ChildCount() == 1; });
    EXPECT_EQ(stage.Child(0).Owner().Layer(), Layers::NameToLayer("UIEffect"));
    effect.StopUIEffect();
    Step();
    EXPECT_EQ(stage.ChildCount(), 0);
}

TEST_F(ModelsTest, AnEffectNodeReportsItsChangesOnceAndNeverAnInfiniteScale) {
    RunLua(R"(heard, UIEffectController = "", {}
              for _, what in ipairs{"Show", "Changed", "Hide", "Destroy"} do
                  UIEffectController["_CS_OnEffectNode" .. what] = function() heard = heard .. what .. " " end
              end)");
    auto& node = Shown<UIEffectNode>();
    // Two fields change, but the node reports Changed just once. The box is 64 wide, so a default
    // width of 32 gives a scale of 2, while the height of 0 would divide by zero and yields 1
    // instead.
    RunLua("shown.OpenSizeFitter, shown.DefaultSize = true, Engine.Vector2.New(32, 0)");
    Step(3);
    node.SetEnabled(false);
    EXPECT_EQ(Eval<std::string>("heard"), "Show Changed Hide ");
    node.SetEnabled(true);
    EXPECT_EQ(Eval<Vector3>("shown.FitterScale"), Vector3(2, 1, 1));
}

TEST_F(ModelsTest, ARelativeDepthWithoutACanvasAboveItStaysWhereItIs) {
    auto& depth = RectTransform::Create("Alone", nullptr).Owner().AddComponent<UIRelativeDepth>();
    // Called twice because an order computed relative to the depth's own canvas would grow with
    // every call.
    depth.OnCanvasOrderChanged(false);
    depth.OnCanvasOrderChanged(false);
    EXPECT_EQ(depth.Owner().GetComponent<Canvas>()->SortingOrder(), 0);
}

TEST_F(ModelsTest, TheSmallHelpersEmbedAimAndFace) {
    SceneObject::Find("UICamera")->GetTransform().SetEulerAngles({0, 90, 0});
    const SceneObject& holder = Spawn(R"({"components": [{"type": "RectTransform", "sizeDelta": [10, 200]},
        {"type": "UIPrefabEmbeder", "_prefab": "#Original", "_name": "Copy"}, {"type": "UI3DCameraAdjust"}, {"type": "UIAlwaysLookAt"}],
        "children": [{"name": "Original"}, {"name": "Eye", "components": [{"type": "Camera", "fieldOfView": 90}]}]})");
    Step(2);
    EXPECT_TRUE(holder.GetTransform().Find("Copy"));
    // A camera with a view angle of 90 degrees sees a height of 200 from 100 / tan(45°) = 100
    // units away.
    EXPECT_NEAR(holder.GetTransform().Find("Eye")->LocalPosition().z, -100, 0.01);
    // The camera is turned by 90 degrees about y, which points its forward axis along x, and the
    // holder faces the same way.
    EXPECT_NEAR(holder.GetTransform().Forward().x, 1, 0.01);
}

/// A panel of 640 by 400 pixels, drawn at one and a half pixels to its unit.
class FullPanelTest : public ModelsTest {
protected:
    // From here on units and pixels differ: boxes are given in units, PixelAt takes pixels, and a
    // pixel is a unit times 1.5.
    FullPanelTest() : ModelsTest(640, 400) { canvas->SetScaleFactor(1.5f); }

    /// How many pixels of a box of the panel, in its units, match.
    static int Count(Rect area, const std::function<bool(Color32)>& matches) {
        // Takes a new picture at each call and converts the edges to pixels, leaving out the far
        // row and column.
        const Picture picture = Screen::Capture();
        int count = 0;
        for (int y = RoundToInt(area.y * 1.5); y < RoundToInt(area.Max().y * 1.5); ++y) {
            for (int x = RoundToInt(area.x * 1.5); x < RoundToInt(area.Max().x * 1.5); ++x) {
                count += matches(picture.At(x, y));
            }
        }
        return count;
    }
};

TEST_F(FullPanelTest, AModelAGradientUnderlinedTextAMirroredImageAndAHealthBarShowTogether) {
    auto& model = Shown<UIModelScript>({0, 66, 300, 200});
    RunLua("shown:SetRenderModelByPath('models', 'Solid', V(0, 0, 3), V(0, 0, 0), 1, Loaded)");

    auto& words = Box({310, 200, 116, 50}).AddComponent<Text>();
    words.SetText("Brave");
    words.SetFontSize(30);
    auto& gradient = words.Owner().AddComponent<GradientColor>();
    gradient.BottomColor = {255, 0, 0, 255};
    gradient.TopColor = {0, 0, 255, 255};
    words.Owner().AddComponent<TextUnderline>();

    SceneObject& mirrored = Box({310, 120, 90, 50});
    mirrored.AddComponent<Image>().SetColor({0, 1, 0});
    mirrored.AddComponent<UIMirrorReflection>();

    auto& bar = Box({0, 0, 300, 60}).AddComponent<MultiPlyBloodBar>();
    // The bar for the present value is made last, so it comes after the other two among the
    // siblings.
    for (Ref<AS_Image>* layer : {&bar.nextBar, &bar.middleBar, &bar.nowBar}) {
        auto& image = Box({0, 20, 300, 30}, &bar.Owner()).AddComponent<AS_Image>();
        image.SetSpriteId("Item_Bar");
        image.SetImageType(ImageType::Filled);
        image.SetFillMethod(FillMethod::Horizontal);
        *layer = image;
    }
    bar.countText = Box({0, 0, 60, 18}, &bar.Owner()).AddComponent<SdfText>();
    bar.useImage = false;
    bar.colors = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    SetGlobal("bar", bar);
    // Of 7000 points 1000 are left. Four layers share 10000, so each holds 2500, and the one
    // remaining layer is filled to 1000 / 2500 = 0.4.
    RunLua("bar:InitBlood(7000, 10000, 4); bar:ChangeBlood(-6000)");

    AwaitCallbacks(1);
    // The sprites load apart from the model, so they need a wait of their own; the hundred frames
    // after it let the bar run down to its new value.
    StepUntil([&] { return bar.nowBar->IsSpriteLoaded(); });
    Step(100);
    KeepScreenshot("full_panel");

    // The model's picture is as large as the box, in whole powers of two, whatever the scale.
    const RenderTexture& picture = *model._renderCam->targetTexture;
    // The sides of 300 and 200 units are rounded up to 512 and 256. In pixels the height would be
    // 300 and would have asked for 512.
    EXPECT_EQ(Vector2(picture.Width(), picture.Height()), Vector2(512, 256));
    EXPECT_THAT(PixelAt(225, 250), IsColor(0, 255, 0));

    // Blue at the top of the letters, red at their foot, and a white line below them.
    const auto blue = [](Color32 pixel) { return pixel.b > 150 && pixel.r < 100; };
    const auto red = [](Color32 pixel) { return pixel.r > 150 && pixel.b < 100; };
    const auto white = [](Color32 pixel) { return pixel.r > 200 && pixel.g > 200 && pixel.b > 200; };
    // The upper 15 units of the text box must hold blue and no red at all, the lower 35 red. The
    // search for white starts 50 units lower, to take in the line.
    EXPECT_GT(Count({310, 235, 116, 15}, blue), 20);
    EXPECT_EQ(Count({310, 235, 116, 15}, red), 0);
    EXPECT_GT(Count({310, 200, 116, 35}, red), 20);
    EXPECT_GT(Count({310, 150, 116, 100}, white), 30);

    // The reflection begins below a gap as deep as itself, and fades out downwards.
    EXPECT_THAT(PixelAt(532, 142), IsColor(0, 0, 0));
    // The image stands on y 120 and is 50 high, so the gap reaches down to 70, or 105 pixels.
    // Pixel 103 is the bright start of the reflection, and pixel 33 lies near its end at 30.
    EXPECT_THAT(PixelAt(532, 103), IsColor(0, 190, 0, 12));
    EXPECT_LT(PixelAt(532, 33).g, 30);

    EXPECT_EQ(bar.countText->GetText(), "X1");
    EXPECT_NEAR(bar.nowBar->FillAmount(), 0.4, 0.01);
    // The bar is 450 pixels long and filled up to 180, so 135 is coloured and 270 is empty.
    EXPECT_THAT(PixelAt(135, 52), IsColor(0, 220, 0, 12));
    EXPECT_THAT(PixelAt(270, 52), IsColor(0, 0, 0));
}

}  // namespace

}  // namespace noxa::test
