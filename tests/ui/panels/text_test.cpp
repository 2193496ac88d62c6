/*
 * Checks text components and mesh effects by reading vertices, link boxes and screen pixels. Make
 * puts one graphic on a new canvas and lets it build, and MeshOf returns a copy of its vertices so
 * that meshes with and without an effect can be compared. Links are tested from the finger's click
 * to the Lua handler that ListenToLinks installs, which needs booted scripts. The emoji and style
 * tests write their tables to the data folder before setting the text that uses them.
 */
#include "engine/gui/text/text.h"
#include "engine/gfx/cameras/camera.h"
#include "engine/gfx/device/screen.h"
#include "engine/gui/canvas/canvas.h"
#include "engine/gui/rect_mapping.h"
#include "engine/os/files.h"
#include "framework/util/util.h"
#include "rendering/types.h"
#include "support/pixel_test.h"
#include "support/ui/ui_test.h"
#include "ui/sprites/ui_frame_image.h"
#include "ui/text/links/rich_text.h"
#include "ui/text/links/ui_text_extend.h"
#include "ui/text/styles/simple_sdf_text.h"

namespace noxa::test {

namespace {

class TextTest : public UiTest {
protected:
    /// A graphic of 200 by 100 whose local origin is its bottom left and the screen's.
    template <class T>
    T& Make(const std::string& components) {
        // The components are pasted into the JSON list of the child, so they must be one or more
        // objects separated by commas. Canvases from earlier calls stay in the scene and cover the
        // same area.
        SceneObject& canvas =
            Spawn(R"({"components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}], "children": [{"components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [200, 100]}, )" +
                  components + "]}]}");
        Step(2);
        return *canvas.GetComponentInChildren<T>();
    }

    std::vector<UiVertex> MeshOf(const std::string& components) {
        const auto vertices = Make<Graphic>(components).Geometry().Vertices();
        return {vertices.begin(), vertices.end()};
    }

    void ListenToLinks() {
        // Joins the arguments with a bar, so the result also shows how many were passed.
        RunLua("HyperlinkManager = {OnLinkClick = function(...) link = table.concat({...}, '|') end}");
    }

    static int CountPixels(Color32 color) {
        auto& shot = Create<Texture2D>(Screen::Width(), Screen::Height());
        shot.ReadScreen(Rect::MinMax({}, shot.Size()));
        return std::ranges::count_if(shot.ToPicture().pixels, [&](Color32 pixel) {
            // The differences of red, green and blue are added and alpha is ignored: 5 off in each
            // channel gives 15 and counts, while a total of 16 does not.
            return std::abs(pixel.r - color.r) + std::abs(pixel.g - color.g) + std::abs(pixel.b - color.b) < 16;
        });
    }
};

TEST_F(TextTest, TheSamplesJournalShowsOutlinesEmojiAndALink) {
    RegisterRenderingTypes(TypeRegistry::Get());
    OpenScreen(1280, 720);
    Files shaders = SourceFiles("sample/resources");
    // Keeps just the shaders of the sample's resources.
    std::erase_if(shaders, [](const auto& file) { return !file.first.starts_with("shaders/"); });
    InstallResources(shaders);
    BundleSources bundles;
    for (const std::string name : {"ui/common", "ui/journal", "uires/common", "uires/launch"})
        bundles[name] = SourceFiles("sample/bundles/" + name);
    Install(bundles);
    CopyFileAtomically(SourcePath("sample/game/faces.txt"), Util::DataPath() + "/faces.txt");
    Files scripts = SourceFiles("sample/lua");
    // Without the sample's main script the test itself decides what opens, and it must also call
    // Frame.Update in each tween phase.
    scripts.erase("system/main.lua");
    Boot(scripts);
    RunLua("require('ui/journal').Open()");
    Application::On(Phase::Tweens).Connect([this] { RunLua("Frame.Update(0)"); });
    StepUntil([] {
        return SceneObject::Find("Gem") && SceneObject::Find("Gem")->GetComponent<AS_Image>()->IsSpriteLoaded();
    });
    Step();
    KeepScreenshot("journal");
    EXPECT_GT(CountPixels({0x5a, 0x24, 0x10}), 50);
    EXPECT_GT(CountPixels({0x1c, 0x64, 0xb4}), 50);

    std::set<int> eyeSizes;
    // An animated emoji changes the number of pixels in this colour, so at least two different
    // counts must turn up over the four readings.
    for (int frame = 0; frame < 4; ++frame, Step(1, 0.25)) eyeSizes.insert(CountPixels({0x4a, 0x26, 0x08}));
    EXPECT_GT(eyeSizes.size(), 1u);

    const RichText& story = *SceneObject::FindAny<RichText>();
    // The link wraps, so it has one box per line. The assertion stops the test before the second
    // box is read if there is none.
    ASSERT_EQ(story.Links().at(0)._rectList.size(), 2u);
    const Rect end = story.Links()[0]._rectList[1];
    // Four units inside the right edge of the second box hits the last character. The point goes
    // from local to world to screen space before the click.
    const Vector3 lastCharacter = story.GetTransform().TransformPoint({end.Max().x - 4, end.Center().y, 0});
    ListenToLinks();
    finger.Click(RectMapping::WorldToScreenPoint(Panels().UI_Camera(), lastCharacter));
    EXPECT_EQ(Eval<std::string>("link"), "Talk(ranger)|the ranger who waits by the old stones");
}

TEST_F(TextTest, UnderlayValuesArePackedExactly) {
    // Floats of this size lie 8 apart, so an exact comparison has no slack for a different
    // rounding or order of operations.
    EXPECT_EQ(SdfUnderlaySettings::EncodeToFloat(1, 0, 0), 81320816.f);
    EXPECT_EQ(SdfUnderlaySettings::EncodeToFloat(1, 0.5f, 0.5f), 81409024.f);
    EXPECT_EQ(SdfUnderlaySettings::EncodeToFloat(0.5f, 0.25f), 51007552.f);
    EXPECT_EQ(MeshOf(R"({"type": "SimpleSdfText", "text": "a"})").at(3).uv3.x, 505050);
}

TEST_F(TextTest, RichTextCountsCharactersAndSurvivesBadInput) {
    auto& rich = Make<RichText>(R"({"type": "SdfText"}, {"type": "RichText"})");
    rich.SetText("a&1b");
    EXPECT_EQ(rich.UiText()->GetText(), "a");
    // There is no emoji table yet, so the errors of this attempt are cleared before the real one
    // is written.
    log.TakeErrors();

    // The last field of a row becomes the quad's size. The fourth is stored negated in uv0.x,
    // which is how the checks below tell emoji 1 (-0.125) from emoji 2 (-0.5).
    WriteFileAtomically(Util::DataPath() + "/faces.txt", "1|0|0|0.125|0.125|4|32\n2|0|0|0.5|0|1|9");
    rich.SetText("剑&2<href=x>&1</href> <href=y>盾</href>");
    EXPECT_EQ(rich.UiText()->GetText(), "剑<quad size=9 width=0/><quad size=32 width=1/> 盾");
    // The index counts characters, tags included: one for the first character and 22 for the first
    // quad tag put the second tag at 23. Counting UTF-8 bytes would give 25.
    EXPECT_EQ(rich.Emojis().at(1)._quadIndex, 23);
    Step();
    EXPECT_EQ(rich.UiText()->Geometry().Vertices()[4 * 23].uv0, Vector4(-0.125f, 4, 0, 0));
    EXPECT_EQ(rich.Links().at(1)._rectList.size(), 1u);

    // Two emojis, at quads 1 and 23, in meshes that end just before, at and after the second one.
    for (const auto& [quads, emojis] : {std::pair(23, 1), {24, 1}, {25, 2}}) {
        // With 23 quads the second emoji's vertices, from 92 on, do not exist. With 24 its quad is
        // the last one and is still left alone; with 25 it is written. The first emoji is written
        // each time.
        VertexBuilder mesh;
        for (int vertex = 0; vertex < 4 * quads; ++vertex) mesh.AddVertex(UiVertex{});
        rich.ModifyMesh(mesh);
        EXPECT_EQ(std::ranges::count(mesh.Vertices(), -0.125f, [](const UiVertex& v) { return v.uv0.x; }) / 4,
                  emojis - 1)
            << quads;
        EXPECT_EQ(mesh.Vertices()[4].uv0.x, -0.5f) << quads;
    }

    std::string unclosed;
    // The 5000 openers without an end yield no link, and the complete one on the next line is
    // still found.
    for (int i = 0; i < 5000; ++i) unclosed += "<href=a>";
    rich.SetText(unclosed + "\n<href=&1>z</href>");
    EXPECT_EQ(rich.Links().size(), 1u);
    // An unbalanced parenthesis is no valid pattern and throws, and the frame after it must still
    // run.
    EXPECT_THROW(rich.SetHrefPattern("("), Error);
    Step();
}

TEST_F(TextTest, ExtendedTextBoxesItsLinksAndPlacesItsPictures) {
    Install({{"uires/faces", {{"faces.asset", R"({"type": "SpriteAtlasData"})"}}}});
    Boot();
    ListenToLinks();
    // The three links cover three cases: one without text, one that is visible, and one pushed by
    // eight line breaks below the 100 units of height. The first and the last get no box.
    auto& label = Make<UITextExtend>(
        R"({"type": "UITextExtend", "text": "<href=e></href>取 <href=Bag>the bag</href> &5\n\n\n\n\n\n\n\n<href=cut>x</href>"})");
    EXPECT_THAT(label.OutputText(), testing::StartsWith("取 the bag ##\n"));
    EXPECT_TRUE(label.Links()[0].boxes.empty() && label.Links()[2].boxes.empty());
    // Each quad takes six vertices here, and there is one quad more than there are characters.
    EXPECT_EQ(label.Geometry().VertexCount(), 6 * (label.GetLayout().Characters().size() + 1));
    const auto& image = *label.Owner().GetComponentInChildren<UIFrameImage>();
    EXPECT_EQ(image.SpriteId(), "faces_5@uires/faces");
    // The tolerance lets the picture lie from 0 to 16 units to the right of the link's box.
    EXPECT_NEAR(image.GetTransform().LocalPosition().x, label.Links()[1].boxes.at(0).Max().x + 8, 8);
    // Placing the picture must not mark the text dirty, or each rebuild would ask for the next.
    EXPECT_FALSE(label.VerticesDirty());

    // The graphic's local origin is the screen's, so the centre of the box can be used as a screen
    // point without conversion.
    finger.Click(label.Links()[1].boxes[0].Center());
    EXPECT_EQ(Eval<std::string>("link"), "Bag");
    EXPECT_TRUE(log.TakeError("HrefInfo Click"));

    Make<SdfText>(
        R"({"type": "SdfText", "text": "<link=shop>Market</link>", "fontSize": 40}, {"type": "UISdfHyperlinkReceiver"})");
    // The first label lies over the same area, so it is disabled to keep it out of the second
    // label's click.
    label.SetEnabled(false);
    finger.Click({20, 80});
    EXPECT_EQ(Eval<std::string>("link"), "shop|Market");
}

TEST_F(TextTest, KeyedStylesUseTheColourTableOnlyUntilTheScriptsRun) {
    const std::string styled = R"({"type": "Text"}, {"type": "TextStyle", "stringKey": "warn"})";
    EXPECT_EQ(Make<Text>(styled).FontSize(), 14);  // No table yet: looked for again at the next text.
    // The second entry lacks its colorCode and is logged, which must not stop the valid one from
    // being used.
    WriteFileAtomically(
        Util::DataPath() + "/Config/ui_color_setting.json",
        R"([[{"id": 1, "key": "warn", "name": "", "fontSize": 31, "colorCode": "#f00"}, {"key": "bad"}]])");
    EXPECT_EQ(Make<Text>(styled).FontSize(), 31);
    EXPECT_TRUE(log.TakeError("colorCode"));

    Boot();
    // Once the scripts have booted, the table that gave 31 is no longer applied, although the file
    // is still there.
    EXPECT_EQ(Make<Text>(styled).FontSize(), 14);
    RunLua(R"(function _CLS_InitTextComponent(text, key) text.text = key end
              function _I18N_InitTextComponet(text, key, vertical) text.text = text.text .. key .. tostring(vertical) end)");
    // The style runs first and sets the text to "warn"; the translation then appends its key "/"
    // and the vertical flag. The other order would lose the appended part.
    EXPECT_EQ(Make<Text>(styled + R"(, {"type": "TextI18N", "stringKey": "/"})").GetText(), "warn/false");
}

TEST_F(TextTest, EffectsWorkOnTheRealTextMesh) {
    const std::string text = R"({"type": "Text", "text": "中文字\nab"})";
    const auto plain = MeshOf(text);
    const auto spaced = MeshOf(text + R"(, {"type": "TextSpacing", "spacing": 2, "alignment": "Center"})");
    // Character 3 is the line break, which has a quad of its own, so the second line begins at 4.
    // Centred spacing of 2 moves three characters by -2, 0 and 2, and two by -1 and 1.
    for (const auto& [character, shift] : std::map<int, float>{{0, -2}, {1, 0}, {2, 2}, {4, -1}, {5, 1}}) {
        EXPECT_EQ(spaced[4 * character].position.x - plain[4 * character].position.x, shift);
    }
    // Six characters, line break included, plus one underline for each of the two lines. The first
    // effect keeps four vertices per quad, while the second leaves six.
    EXPECT_EQ(MeshOf(text + R"(, {"type": "TextUnderline"})").size(), 4u * (6 + 2));
    EXPECT_EQ(MeshOf(text + R"(, {"type": "Underline"})").size(), 6u * (6 + 2));
    EXPECT_TRUE(MeshOf(R"({"type": "Text"}, {"type": "TextUnderline"}, {"type": "Underline"})").empty());
    EXPECT_EQ(MeshOf(text + R"(, {"type": "TextGradient", "bottomRightColor": "#000"})")[6].color, Color32());
}

TEST_F(TextTest, EffectsWorkOnImages) {
    const auto mirrored = MeshOf(R"({"type": "Image"}, {"type": "UIMirrorReflection"})");
    ASSERT_EQ(mirrored.size(), 12u);
    // The image is 100 high, so its reflection ends at -100, where it is fully transparent.
    // Halfway down alpha is 191, three quarters of 255. The plus promotes the channel to int, so
    // that both pairs have the same type.
    EXPECT_EQ(std::pair(mirrored[6].position.y, +mirrored[6].color.a), std::pair(-100.f, 0));
    EXPECT_EQ(std::pair(mirrored[7].position.y, +mirrored[7].color.a), std::pair(-50.f, 191));
    // A reflection without height adds no quads, so just the image's four vertices remain.
    EXPECT_EQ(MeshOf(R"({"type": "Image"}, {"type": "UIMirrorReflection", "height": 0})").size(), 4u);
    // Its second quad begins a quarter of the way up.
    EXPECT_EQ(
        MeshOf(
            R"({"type": "Image"}, {"type": "UIMirrorReflection"}, {"type": "GradientColor", "BottomColor": "#000"})")[7]
            .color.r,
        63);
    // Three repeats from top to bottom stretch v to 3 and leave u at 1.
    EXPECT_EQ(
        MeshOf(R"({"type": "Image"}, {"type": "UIImageRepect", "direction": "TopToBottom", "repeats": 3})")[2].uv0,
        Vector4(1, 3, 0, 0));
}

}  // namespace

}  // namespace noxa::test
