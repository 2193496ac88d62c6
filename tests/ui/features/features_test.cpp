/*
 * Runs small interface components through whole frames and checks what they leave behind:
 * positions, pixels, clicks, files and log lines. A test builds its boxes and sheets on the
 * fixture's canvas, adds the component, drives it from C++ or, through a global, from Lua, and
 * steps frames before looking. The steps are part of the contract, since several components answer
 * only during a frame. The comment test is the longest: its parts share one displayer and must
 * stay in order.
 */
#include "engine/gui/controls/button.h"
#include "engine/gui/text/sdf_text.h"
#include "engine/os/files.h"
#include "rendering/globals/shader_common_res.h"
#include "support/folders.h"
#include "support/ui/drawn_panel_test.h"
#include "ui/features/bullet_screen.h"
#include "ui/features/dependent_resource.h"
#include "ui/features/image_clip_help.h"
#include "ui/features/screen_notch_fit.h"
#include "ui/features/tiny_map.h"
#include "ui/features/tutorial_highlight.h"
#include "ui/features/ui_mat_collect.h"

namespace noxa::test {

namespace {

using FeaturesTest = DrawnPanelTest;

// The result of Of is dereferenced unchecked, so the object must carry a RectTransform.
RectTransform& RectOf(SceneObject& object) {
    return *RectTransform::Of(&object.GetTransform());
}

// Two heights are set before the screen turns, to tell a side that is moved again from one that is
// moved once.
TEST_F(FeaturesTest, TheSideWithTheNotchMovesInOnceAndTheOtherMovesBack) {
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    RectTransform &left = RectOf(Box({})), &right = RectOf(Box({})), &bottom = RectOf(Box({}));
    auto& fit = Box({}).AddComponent<ScreenNotchFit>();
    fit.leftRects = {left};
    fit.rightRects = {right};
    fit.bottomRects = {bottom};
    fit.InitNotchNodes();
    SetGlobal("fit", &fit);
    RunLua("fit.NotchHeight = 30; fit.NotchHeight = 40; fit.BottomHeight = 5");
    // The left side stays at 30 although the height is 40 by now: a new height alone does not push
    // a side that has already moved in. It counts at the next turn, where the right side goes to
    // -40.
    EXPECT_EQ(left.AnchoredPosition().x, 30);
    EXPECT_EQ(right.AnchoredPosition().x, 0);
    EXPECT_EQ(bottom.AnchoredPosition().y, 5);

    Screen::SetOrientation(ScreenOrientation::LandscapeRight);
    // The turn is answered during a frame, not inside SetOrientation, so the sides are read after
    // stepping.
    Step(2);
    EXPECT_EQ(left.AnchoredPosition().x, 0);
    EXPECT_EQ(right.AnchoredPosition().x, -40);
}

// The hero is both the map's own figure and a followed object, so destroying it takes away both at
// once. The steps after that pass if the updater survives them.
TEST_F(FeaturesTest, MinimapIconsFollowTheirObjectsAroundTheFocus) {
    Transform& hero = Spawn(R"({"position": [12, 3, 24]})").GetTransform();
    hero.SetEulerAngles({0, 90, 0});
    RectTransform& icon = RectOf(Box({}));
    auto& map = Box({}).AddComponent<TinyMapPosUpdater>();
    map.SetFocus(10, 20);
    map.SetPixelInfo(2, 3);
    map.SetMyself(hero);
    map.Add(hero, icon);
    Step(5);
    // The focus is subtracted and the rest scaled for each axis: x is (12 - 10) * 2 = 4, and y
    // comes from the world z as (24 - 20) * 3 = 12.
    EXPECT_EQ(icon.LocalPosition(), Vector3(4, 12, 24));
    // A turn of 90 degrees about the world's y axis becomes -90 about the icon's z axis, which
    // reads back as 270.
    EXPECT_NEAR(icon.LocalEulerAngles().z, 270, 0.01);
    hero.Owner().Destroy();
    Step(5);
}

TEST_F(FeaturesTest, TheHighlightClosesInOnItsTargetAndOnlyThatCanBePressed) {
    // The highlight measures in screen pixels, which on such a canvas are world units.
    canvas->SetRenderMode(RenderMode::ScreenSpaceOverlay);
    std::string clicks;
    const auto button = [&](Rect area, char name) -> SceneObject& {
        SceneObject& object = Sheet(area, Color::white).Owner();
        object.AddComponent<Button>().onClick.AddListener([&clicks, name] { clicks += name; });
        return object;
    };
    SceneObject& target = button({4, 4, 16, 16}, 't');
    button({44, 44, 16, 16}, 'o');
    // The shade covers the whole canvas and comes after the buttons, so it lies over both and
    // would take their clicks.
    Image& shade = Sheet({0, 0, 64, 64}, {1, 0, 0});
    shade.SetMaterial(Create<Material>(Shader::Find("Noxa/UI/Highlight")));
    shade.Owner().AddComponent<EventPenetrate>();
    auto& guide = shade.Owner().AddComponent<CircleShaderController>();
    guide._shrinkTime = 0.05f;
    Step();

    guide.SetGuideNode(RectOf(target), {});
    guide.PlayGuide(false);
    // Thirty frames leave time for the hole to close in on the target before pixels are read.
    Step(30);
    EXPECT_THAT(PixelAt(12, 12), IsColor(255, 255, 255));
    EXPECT_THAT(PixelAt(50, 50), IsColor(255, 0, 0));
    finger.Click({50, 50});
    finger.Click({12, 12});
    guide.StopGuide();
    finger.Click({50, 50});
    // Of three clicks two arrive: the first, outside the hole, is swallowed, the one on the target
    // gives 't', and the last reaches the other button because the guide has stopped.
    EXPECT_EQ(clicks, "to");
}

TEST_F(FeaturesTest, GraphicsTurnGreyAndBack) {
    Box({}).AddComponent<ShaderCommonRes>()._uiImgTemplateMats = {Create<Material>(Shader::Find("Noxa/UI/Gray"))};
    Image& image = Sheet({0, 0, 64, 64}, {1, 0, 0});
    auto& collect = image.Owner().AddComponent<UIMatCollect>();
    collect.graphicList = {image};
    // The template list has one entry, so index 1 is refused and index 0 accepted.
    EXPECT_FALSE(collect.ReplaceImgMatByType("", 1));
    EXPECT_TRUE(collect.ReplaceImgMatByType("", 0));
    Step();
    // Red weighs about 0.3 in brightness, and 0.3 * 255 is about 77, the same in each channel.
    EXPECT_THAT(PixelAt(9, 9), IsColor(77, 77, 77));
    collect.RevertImgMat();
    Step();
    EXPECT_THAT(PixelAt(9, 9), IsColor(255, 0, 0));
}

// The id list is one shorter than the names, so index 1 has a name and a sprite but no id. Both
// lookups must answer with the empty string and not read past the end.
TEST_F(FeaturesTest, ASpriteWithoutAnIdHasTheEmptyOne) {
    auto& list = Box({}).AddComponent<DependentResource>();
    list.sprites.resize(2);
    list.spriteNames = {"Gem", "Coin"};
    list.spriteIds = {"Common_Gem"};
    EXPECT_EQ(list.GetSprite("Gem"), "Common_Gem");
    EXPECT_EQ(list.GetSprite("Coin"), "");
    EXPECT_EQ(list.GetSpriteByIndex(1), "");
}

TEST_F(FeaturesTest, ACropIsUprightOnWhiteAndAnnouncedOnlyOnceItIsWritten) {
    const TempFolder folder;
    // The space and the "%25" are part of the file's real name, so a loader that decodes the path
    // like a web address would not find it.
    const std::string source = folder / "my 100%25 photo.png", saved = folder / "crop.jpg";
    Picture photo(256, 256, Color32::From({0, 0, 1}));
    // Paints a single quarter red, columns 0 to 127 and rows 128 to 255, so a flip or a mirroring
    // would put it in a wrong corner.
    for (int i = 0; i < 128 * 128; ++i) photo.At(i % 128, 128 + i / 128) = Color32::From({1, 0, 0});
    WriteFileAtomically(source, photo.EncodePng());
    std::vector<std::string> announced;
    ImageClipHelp::Saved().Connect([&](const std::string& path) { announced.push_back(path); });

    auto& crop = Box({}).AddComponent<ImageClipHelp>();
    crop.imageCom = Sheet({0, 0, 64, 64}, Color::white);
    crop.SetSrc(source);
    // The picture arrives some frames after SetSrc, and saving has to wait for it.
    StepUntil([&] { return log.Contains("got "); });
    // The source is a file and cannot serve as a folder, so this write fails and must not be
    // announced.
    crop.Save(source + "/crop.jpg");
    crop.Save(saved);
    log.TakeErrors();
    EXPECT_THAT(announced, testing::ElementsAre(saved));

    const Picture result = Picture::Decode(ReadFile(saved));
    ASSERT_EQ(result.width, 512);
    ASSERT_EQ(result.height, 512);
    // The samples fit a photo of 256 centred in 512, spanning 128 to 384: 140 and 370 are just
    // inside, 110 is in the white margin.
    EXPECT_THAT(result.At(140, 370), IsColor(255, 0, 0));
    EXPECT_THAT(result.At(140, 140), IsColor(0, 0, 255));
    EXPECT_THAT(result.At(370, 370), IsColor(0, 0, 255));
    EXPECT_THAT(result.At(110, 370), IsColor(255, 255, 255));
}

TEST_F(FeaturesTest, CommentsCrossTheirRowAndNoneIsLeftBehind) {
    const SceneObject& area = Spawn(R"({"name": "Area", "components": [{"type": "Canvas"}], "children": [
        {"name": "Comment", "components": [{"type": "RectTransform"}, {"type": "SdfText"}], "children": [{"name": "Frame"}]},
        {"name": "Rows", "components": [{"type": "RectTransform", "sizeDelta": [400, 40]}, {"type": "GridLayoutGroup"}]}]})");
    SetGlobal("area", &area.GetTransform());
    RunLua(R"(local info = BulletScreenDisplayerInfo.New(area, area:Find("Comment").sceneObject,
                                                         area:Find("Rows"):GetComponent("GridLayoutGroup"), 1, 40, "Frame")
              info.ScrollDuration = 2
              screen = BulletScreenDisplayer.Create(info)
              screen:AddBulletEx("Queued before the rows exist")
              screen:AddBullet("A first comment")
              screen:AddBullet("No row for this one"))");
    const auto comments = [&] { return area.GetComponentsInChildren<BulletScreenTextElement>(); };
    // Three comments were asked for and there is a single row: the queue drains, one comment
    // shows, and the lack of a row is logged.
    Step(6, 0.1);
    EXPECT_EQ(Eval<int>("screen._canShowQueue.Count"), 0);
    EXPECT_TRUE(log.TakeError("Not Find Show Line"));
    ASSERT_EQ(comments().size(), 1u);
    const RectTransform& first = comments()[0]->GetRectTransform();
    EXPECT_EQ(first.Parent()->Name(), "row_0");
    EXPECT_GT(first.GetRect().width, 50);
    const float x = first.LocalPosition().x;
    Step(1, 0.1);
    // A comment travels the row's width plus its own in the 2 seconds of ScrollDuration, so 0.1
    // seconds cover a twentieth of that way.
    EXPECT_NEAR(x - first.LocalPosition().x, (400 + first.GetRect().width) / 20, 0.1);

    RunLua("screen:AddBulletEx('Queued')");
    StepUntil([&] { return Eval<int>("screen._canShowQueue.Count") == 0; });
    Step(2);
    EXPECT_EQ(comments().back()->Owner().GetComponent<SdfText>()->GetText(), "Queued");
    // Three seconds are longer than one crossing, so whatever was still on its way has left and
    // been removed.
    Step(30, 0.1);
    EXPECT_THAT(comments(), testing::IsEmpty());

    SceneObject& rows = area.GetTransform().Find("Rows")->Owner();
    ASSERT_GT(rows.GetTransform().ChildCount(), 0);
    BulletScreenDisplayer* screen = area.GetComponent<BulletScreenDisplayer>();
    ASSERT_TRUE(screen);
    screen->DestroyAllChildren(rows);
    Step();
    EXPECT_EQ(rows.GetTransform().ChildCount(), 0);
}

TEST_F(FeaturesTest, AWeightedPickFollowsTheWeights) {
    SceneObject &light = SceneObject::Create("light"), &heavy = SceneObject::Create("heavy"),
                &never = SceneObject::Create("never");
    // The zero weight stands between the others, where a wrong comparison at a boundary could pick
    // it.
    const OrderedMap<Ref<Object>, float> weights{{&light, 1}, {&never, 0}, {&heavy, 3}};
    std::map<std::string, int> picks;
    for (int draw = 0; draw < 400; ++draw) ++picks[BulletScreenDisplayer::RandomObjectByWeight(weights)->Name()];
    EXPECT_EQ(picks.count("never"), 0u);
    // A weight of 1 out of 4 gives about 100 of 400 draws. The wide bounds keep chance from
    // failing the test.
    EXPECT_THAT(picks["light"], testing::AllOf(testing::Gt(60), testing::Lt(140)));
    EXPECT_EQ(picks["light"] + picks["heavy"], 400);

    EXPECT_EQ(BulletScreenDisplayer::RandomObjectByWeight({}), nullptr);
    // With nothing but zero weights an entry is still returned; null is kept for the empty map.
    EXPECT_EQ(BulletScreenDisplayer::RandomObjectByWeight({{&never, 0}}), &never);
}

}  // namespace

}  // namespace noxa::test
