/*
 * Renders canvases, text and world-space graphics through the engine and judges them by the
 * colours of the resulting pixels. A shared fixture opens a small screen in front of a black
 * camera, so black means that nothing was drawn there. Each test builds its objects, runs a Step
 * and only then reads pixels, because a change shows on the screen no sooner than the next frame.
 * Where an exact colour cannot settle the matter, whole areas are counted or two captures are
 * compared.
 */
#include "engine/core/scope_exit.h"
#include "engine/gfx/cameras/camera.h"
#include "engine/gfx/device/screen.h"
#include "engine/gfx/shading/material.h"
#include "engine/gui/canvas/canvas_group.h"
#include "engine/gui/graphics/mask.h"
#include "engine/gui/graphics/raw_image.h"
#include "engine/gui/graphics/rect_mask.h"
#include "engine/gui/text/text.h"
#include "engine/gui/text/typeface.h"
#include "engine/gui/text/world_sdf_text.h"
#include "engine/os/files.h"
#include "engine/scene/template.h"
#include "gui_test.h"
#include "support/imported.h"
#include "support/pixel_test.h"

namespace noxa::test {
namespace {

// The value inside is the distance from the pixel's centre to the rim, positive within the disc,
// so the alpha climbs from 0 to 1 over one pixel and the edge comes out smooth. For a side of 100,
// pixel (3, 97) lies about 66.5 from the middle and gets 50 - 66.5 = -16.5. Such values far
// outside 0 to 1 are handed to Color32::From as they are.
Picture Disc(int side) {
    Picture disc(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float inside = side / 2.f - glm::length(Vector2(x, y) + 0.5f - side / 2.f);
            disc.At(x, y) = Color32::From(Color::white.WithAlpha(inside));
        }
    }
    return disc;
}

// The base class has built its canvas and the member initialisers below have made the camera
// before the constructor's body runs, so the body may already set the camera up. The tests'
// coordinates depend on the 480 by 320 screen, whose middle is (240, 160).
class Drawing : public GuiTest {
protected:
    Drawing() {
        OpenScreen(480, 320);
        camera.clearMode = ClearMode::SolidColor;
        camera.backgroundColor = Color::black;
        Step();
    }

    // Takes a fresh capture and tests each pixel of the area. The upper bounds are left out, so
    // {0, 0, 160, 200} looks at 160 * 200 = 32000 pixels and areas that share an edge count no
    // pixel twice. Nothing is clamped here, so the area has to lie within the screen.
    static int CountPixels(Rect area, const testing::Matcher<Color32>& color) {
        const Picture screen = Screen::Capture();
        int count = 0;
        for (int y = area.y; y < area.Max().y; ++y) {
            for (int x = area.x; x < area.Max().x; ++x) count += color.Matches(screen.At(x, y));
        }
        return count;
    }

    Camera& camera = SceneObject::Create("Camera").AddComponent<Camera>();
    testing::Matcher<Color32> red = IsColor(255, 0, 0), green = IsColor(0, 255, 0), blue = IsColor(0, 0, 255),
                              black = IsColor(0, 0, 0);
};

// The steps build on each other: each one starts from the state that the step before left behind,
// so they cannot be reordered or dropped singly.
TEST_F(Drawing, FollowsSiblingOrderAndEveryChange) {
    RectTransform& panel = Box({0, 0, 100, 100});
    Image& lower = Block({0, 0, 50, 50}, kRed, &panel);
    Image& upper = Block({0, 0, 50, 50}, kGreen, &panel);
    // Applies one change, draws one frame and reads a pixel that both blocks cover, so the colour
    // tells which of them is on top.
    const auto after = [&](const auto& change) {
        change();
        Step();
        return PixelAt(25, 25);
    };
    // An empty change still draws the first frame; the later sibling covers the earlier one.
    EXPECT_THAT(after([] {}), green);
    EXPECT_THAT(after([&] { lower.GetTransform().SetAsLastSibling(); }), red);
    EXPECT_THAT(after([&] { lower.SetEnabled(false); }), green);
    EXPECT_THAT(after([&] { panel.Translate({100, 0, 0}); }), black);
    EXPECT_THAT(after([&] { panel.Translate({-100, 0, 0}); }), green);
    // The group sits on the panel and fades what is below it: half of 255 over black rounds to
    // 128.
    EXPECT_THAT(after([&] { panel.Owner().AddComponent<CanvasGroup>().SetAlpha(0.5f); }), IsColor(0, 128, 0));
    // Under the canvas the block is out of the group's reach and regains its full colour. Panel
    // and canvas share their bottom left corner by now, so the block still covers the pixel.
    EXPECT_THAT(after([&] { upper.GetTransform().SetParent(&canvas.GetTransform()); }), green);
    EXPECT_THAT(after([&] { canvas.SetEnabled(false); }), black);
    EXPECT_THAT(after([&] { canvas.SetEnabled(true); }), green);
    // The red block has been disabled since the third step, so nothing is left to show.
    EXPECT_THAT(after([&] { upper.Owner().DestroyImmediate(); }), black);
}

TEST_F(Drawing, ChineseTakesTheShapesOfTheCollectionsFaceForTheLanguage) {
    // A font that nobody on this project made, from the operating system's package; its first face is for Japanese.
    const std::string collection(AsText(ReadFile("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")));
    // Imports the collection with the given settings, draws one large character with it and
    // returns the captured screen.
    const auto drawn = [&](const std::string& settings, const std::string& screenshot) {
        Files files{{"cjk.ttc", collection}};
        // Without a settings file no face is named, which leaves the choice to the language.
        if (!settings.empty()) files["cjk.ttc.json"] = settings;
        Imported imported(files);
        Text& text = Add<Text>({20, 20, 240, 240});
        text.SetFont(imported.Get<Font>("cjk"));
        text.SetFontSize(160);
        text.SetColor(Color::white);
        text.SetText("骨");  // Written in shapes of its own in China and in Japan.
        Step();
        KeepScreenshot(screenshot);
        // The text goes before the capture, yet the picture still shows it, because no Step runs
        // in between. Removing it keeps the next call from drawing over it.
        text.Owner().DestroyImmediate();
        return Screen::Capture();
    };
    // White on black makes the red channel enough, and the threshold of 128 passes over faint
    // differences at the edges.
    const auto differing = [](const Picture& one, const Picture& other) {
        int count = 0;
        for (size_t pixel = 0; pixel < one.pixels.size(); ++pixel)
            count += std::abs(one.pixels[pixel].r - other.pixels[pixel].r) > 128;
        return count;
    };

    // The language is static state that would reach later tests, so the ScopeExit sets it again on
    // every way out, an exception included.
    Typeface::SetLanguage("chs");
    const ScopeExit back([] { Typeface::SetLanguage(""); });
    const Picture chosen = drawn("", "chinese_for_the_language");
    const Picture japanese = drawn(R"({"face": 0})", "chinese_in_the_japanese_face");
    const Picture chinese = drawn(R"({"face": "Noto Sans CJK SC"})", "chinese_in_the_chinese_face");
    // Counts in the last frame drawn, that of the Chinese face. Without this check two blank
    // pictures would satisfy the equality below.
    EXPECT_GT(CountPixels({20, 20, 240, 240}, IsColor(255, 255, 255, 40)), 2000) << "The character is drawn";
    EXPECT_EQ(differing(chosen, chinese), 0);
    EXPECT_GT(differing(chosen, japanese), 100);
}

// The folder has a plain Transform and no rectangle, and blocks from -10 to 10 around it land on
// the middle of the screen. The first Step draws the old order, so the second has to notice that a
// sibling moved below an object that is no rectangle.
TEST_F(Drawing, FollowsSiblingOrderUnderAPlainTransformToo) {
    Transform& folder = SceneObject::Create("Folder", &canvas.GetTransform()).GetTransform();
    Image& lower = Block({-10, -10, 20, 20}, kRed, &folder);
    Block({-10, -10, 20, 20}, kGreen, &folder);
    Step();
    lower.GetTransform().SetAsLastSibling();
    Step();
    EXPECT_THAT(PixelAt(240, 160), red);
}

// The nested canvas on the red block comes first among the siblings, so green covers it until the
// override lets its sorting order of 5 count.
TEST_F(Drawing, ANestedCanvasMaySortByItself) {
    auto& nested = Block({0, 0, 50, 50}, kRed).Owner().AddComponent<Canvas>();
    Block({0, 0, 50, 50}, kGreen);
    nested.SetSortingOrder(5);
    canvas.SetWorldCamera(camera);
    for (const RenderMode mode : {RenderMode::ScreenSpaceOverlay, RenderMode::ScreenSpaceCamera}) {
        canvas.SetRenderMode(mode);
        for (const bool overrides : {false, true}) {
            nested.SetOverrideSorting(overrides);
            Step();
            EXPECT_THAT(PixelAt(48, 48), overrides ? red : green);
            // The blocks end at x = 50, so 48 and 51 together pin their size to the pixel in both
            // render modes.
            EXPECT_THAT(PixelAt(51, 48), black);
        }
    }
}

TEST_F(Drawing, AWorldCanvasStandsInTheScene) {
    canvas.SetRenderMode(RenderMode::WorldSpace);
    canvas.GetTransform().SetPosition({0, 0, 5});
    // At 0.005 units to the pixel the 480 by 320 image measures 2.4 by 1.6 units in the scene.
    canvas.GetTransform().SetLocalScale(Vector3(0.005f));
    Picture halves(2, 1, {255, 0, 0, 255});
    halves.At(1, 0) = {0, 0, 255, 255};
    auto& texture = Create<Texture2D>(halves);
    // Point sampling keeps the two texels apart; a blending filter would mix red and blue around
    // the middle, where the pixels are read.
    texture.filterMode = FilterMode::Point;
    Add<RawImage>({0, 0, 480, 320}).SetTexture(texture);
    Step();
    EXPECT_THAT(PixelAt(220, 160), red);
    EXPECT_THAT(PixelAt(260, 160), blue);
    EXPECT_THAT(PixelAt(100, 160), black);

    // With only the Default layer let through the canvas vanishes, so its graphics must be drawn
    // on another layer.
    camera.cullingMask = LayerMask::Of({"Default"});
    Step();
    EXPECT_THAT(PixelAt(220, 160), black);
}

// Three separate cases share one frame: a mask within a mask, a mask that overlaps the first
// without being its child, and a rectangular mask with one child that opts out.
TEST_F(Drawing, MasksNestAndLeaveTheirNeighboursAlone) {
    Image& disc = Block({0, 0, 100, 100}, kBlue);
    disc.SetSprite(SpriteOf(Disc(100)));
    disc.Owner().AddComponent<Mask>();
    Image& strip = Block({0, 0, 50, 200}, kGreen, &disc.GetTransform());
    // The strip cuts its children but stays unseen itself, so blue shows wherever red does not
    // cover it.
    strip.Owner().AddComponent<Mask>().SetShowMaskGraphic(false);
    Block({0, 50, 200, 200}, kRed, &strip.GetTransform());

    Image& neighbour = Block({90, 40, 50, 20}, Color::black);
    neighbour.Owner().AddComponent<Mask>();
    // Reaches from x = -10 to 390 on the screen, far past both sides of its mask, which spans 90
    // to 140.
    Block({-100, 0, 400, 10}, kGreen, &neighbour.GetTransform());

    auto& window = Add<RectMask>({200, 0, 50, 50});
    Block({-20, 0, 100, 20}, kRed, &window.GetTransform());
    // Not maskable, so it runs on past the window's right edge at 250, up to 280.
    Block({-20, 30, 100, 20}, kGreen, &window.GetTransform()).SetMaskable(false);
    Step();

    EXPECT_THAT(PixelAt(40, 70), red);
    EXPECT_THAT(PixelAt(60, 70), blue);
    EXPECT_THAT(PixelAt(40, 45), blue);
    // Inside the strip and the red block but outside the circle: the disc masks by its sprite's
    // shape, not by its rectangle.
    EXPECT_THAT(PixelAt(3, 97), black);
    // This point also lies in the disc, about 45.7 from its middle, so the neighbour's mask must
    // start afresh after the nested ones.
    EXPECT_THAT(PixelAt(95, 45), green);
    EXPECT_THAT(PixelAt(145, 45), black);
    EXPECT_THAT(PixelAt(248, 10), red);
    EXPECT_THAT(PixelAt(252, 10), black);
    EXPECT_THAT(PixelAt(252, 40), green);
}

TEST_F(Drawing, BothTextsDrawTheSameShapeAndTheFieldTakesAnOutline) {
    const Rect left{0, 0, 160, 200}, middle{160, 0, 160, 200}, right{320, 0, 160, 200};
    auto& outlined = Add<SdfText>(right);
    // The outline goes on a copy, so that the middle text keeps its plain look; the count of zero
    // blue pixels there checks it.
    Material& material = outlined.GetMaterial().Copy();
    material.SetFloat("_OutlineWidth", 0.4f);
    material.SetColor("_OutlineColor", kBlue);
    outlined.SetMaterial(material);
    for (TextGraphic* text : std::array<TextGraphic*, 3>{&Add<Text>(left), &Add<SdfText>(middle), &outlined}) {
        text->SetFontSize(120);
        text->SetAlignment(Alignment::MiddleCenter);
        text->SetColor(kRed);
        text->SetText("永");
    }
    Step();
    KeepScreenshot("gui_glyphs");
    // The ordinary text sets the measure: with 2000 red pixels, the distance field text may have
    // 1700 to 2300.
    const int ink = CountPixels(left, red);
    EXPECT_GT(ink, 1500);
    EXPECT_NEAR(CountPixels(middle, red), ink, ink * 0.15);
    EXPECT_EQ(CountPixels(middle, blue), 0);
    EXPECT_GT(CountPixels(right, blue), ink);
}

TEST_F(Drawing, WorldTextNeedsNoCanvas) {
    auto& name = SceneObject::Create("Name").AddComponent<WorldSdfText>();
    name.GetTransform().SetPosition({0, 0, 5});
    name.SetAlignment(Alignment::MiddleCenter);
    name.SetFontSize(20);
    name.SetColor(kGreen);
    name.SetText("██");
    // World text of size 20 is as tall as the font's metrics for size 2, a tenth of a unit to the
    // point. The bounds are asked for before any Step, so they cannot wait for a frame.
    EXPECT_NEAR(name.GetBounds().Size().y, name.GetFont().Metrics(2).Height(), 0.01f);
    Step();
    // The text is centred on (240, 160), so 20 pixels to the left falls in the first of the two
    // solid blocks.
    EXPECT_THAT(PixelAt(220, 160), green);
    name.SetEnabled(false);
    Step();
    EXPECT_THAT(PixelAt(220, 160), black);
}

TEST_F(Drawing, APanelFromContent) {
    Sprite& round = SpriteOf(Disc(32));
    // A border of 15 on each side of a 32 pixel disc leaves 2 pixels in the middle to stretch,
    // which makes a panel with round corners.
    round.border = Vector4(15);
    // The panel is 420 wide and starts with no height: the fitter takes the height from the column
    // of children.
    const Json content = Json::Parse(R"({"name": "Quest", "components": [
        {"type": "RectTransform", "sizeDelta": [420, 0]},
        {"type": "Image", "sprite": "round", "imageType": "Sliced", "color": "#2B3550"},
        {"type": "VerticalLayoutGroup", "padding": [20, 20, 14, 20], "spacing": 8},
        {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}],
      "children": [
        {"name": "Title", "components": [{"type": "SdfText", "text": "<b>失落的灯塔</b> <i>The Lost Beacon</i>",
            "fontSize": 26, "alignment": "MiddleCenter", "enableVertexGradient": true,
            "colorGradient": ["#FFF3C0", "#FFF3C0", "#E09A30", "#E09A30"]}]},
        {"name": "Story", "components": [{"type": "Text", "fontSize": 16, "text":
            "Bring <color=#7FE07F><b>three ember stones</b></color> to the keeper before nightfall. 天黑之前，把三块余烬石交给守塔人。\nとうだい · 등대 · ประภาคาร · Ngọn hải đăng"}]},
        {"name": "Reward", "components": [{"type": "SdfText", "fontSize": 16,
            "text": "Reward: <link=sword><#7FC8FF><u>Tideglass Sword</u></color></link>, <s>200</s> 350 gold"}]},
        {"name": "Skills", "components": [{"type": "GridLayoutGroup", "cellSize": [48, 48], "spacing": [10, 0],
            "childAlignment": "MiddleCenter"}], "children": [
          {"name": "Ready", "components": [{"type": "Image", "sprite": "round", "color": "#FF0000"}]},
          {"name": "Cooling", "components": [{"type": "Image", "sprite": "round", "color": "#00FF00",
              "imageType": "Filled", "fillOrigin": 2, "fillAmount": 0.66}]}]}]})");
    // Whatever name the content refers to, the loader answers with the same disc.
    const JsonLoader loader{.resolve = [&](const Json&, const Type&) { return &round; }};
    SceneObject& panel = Instantiate(Template::Load(content, "quest", loader), &canvas.GetTransform());
    Step();
    KeepScreenshot("gui_panel");

    // Read after the Step, since the layout groups have placed the cells by then. The panel's
    // height depends on its texts, so the checks count from this cell's centre instead of fixed
    // coordinates.
    const Vector3 cooling = panel.GetTransform().Find("Skills/Cooling")->Position();
    const auto backdrop = IsColor(0x2B, 0x35, 0x50);
    EXPECT_THAT(PixelAt(cooling.x + 10, cooling.y + 10), green);
    // With 0.66 of the disc filled, the upper left part is the one that stays empty.
    EXPECT_THAT(PixelAt(cooling.x - 10, cooling.y + 10), backdrop);
    // One cell of 48 and a gap of 10 make 58 pixels between the centres.
    EXPECT_THAT(PixelAt(cooling.x - 58, cooling.y), red);
    // Half a cell and the bottom padding put the panel's lower edge 24 + 20 = 44 below the centre,
    // so 42 is just inside.
    EXPECT_THAT(PixelAt(240, cooling.y - 42), backdrop);
    // The panel starts at x = (480 - 420) / 2 = 30, and this point near its corner is cut away by
    // the rounding.
    EXPECT_THAT(PixelAt(31, cooling.y - 42), black);
}

}  // namespace
}  // namespace noxa::test
