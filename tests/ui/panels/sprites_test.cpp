/*
 * Shows images by sprite id and checks what they display, how long the source stays loaded and
 * what is written to the picture cache. Ids lead to an atlas bundle, to a single sprite asset or
 * to a web address answered by a local test server. Show creates an image, Loaded steps until its
 * load has ended, and Reopen makes it fetch its sprite again after a long pause. Later tests cover
 * a frame sheet, images that follow a toggle, and the placeholder sprite.
 */
#include "engine/os/files.h"
#include "engine/os/paths.h"
#include "engine/os/settings.h"
#include "engine/scene/template.h"
#include "framework/startup/launch_manager.h"
#include "support/ui/ui_test.h"
#include "support/unruly_server.h"
#include "ui/sprites/as_controls.h"
#include "ui/sprites/ui_child_state_changed.h"
#include "ui/sprites/ui_frame_image.h"

namespace noxa::test {

namespace {

class SpritesTest : public UiTest {
protected:
    SpritesTest() {
        Install({{"uires/common", SourceFiles("sample/bundles/uires/common")},
                 {"uires/logo",
                  {{"art.png", FlatPng({})},
                   {"logo.asset", R"({"type": "Sprite", "texture": "art", "rect": [0, 0, 4, 4]})"}}}});
    }

    template <class T = AS_Image>
    T& Show(const std::string& id) {
        T& image = RectTransform::Create("Image").Owner().AddComponent<T>();
        image.SetSpriteId(id);
        return image;
    }

    // A failed load also counts as loaded and leaves the placeholder, so a test recognises failure
    // by the name "DefaultSprite".
    std::string Loaded(const AS_Image& image) {
        StepUntil([&] { return image.IsSpriteLoaded(); });
        return image.GetSprite()->Name();
    }

    // An unused source is dropped on the 901st frame, so 902 frames disabled are enough to force a
    // new load.
    void Reopen(AS_Image& image) {
        image.SetEnabled(false);
        Step(902);
        image.SetEnabled(true);
    }

    std::vector<std::string> CacheFiles() { return FindFiles(home / "cache/img", "*.img", SearchDepth::TopFolder); }

    UnrulyServer server;
};

TEST_F(SpritesTest, AnAtlasServesItsImagesAndGoesNineHundredFramesAfterTheLast) {
    AS_Image &gem = Show("Common_Gem"), &coin = Show("Common_Coin");
    EXPECT_EQ(gem.SpriteId(), "Common_Gem@uires/common");
    EXPECT_EQ(Loaded(gem), "Common_Gem");
    // Coin is not waited for: the atlas that was loaded for gem serves it too.
    EXPECT_EQ(coin.GetSprite()->Name(), "Common_Coin");
    EXPECT_EQ(Loaded(Show("logo@uires/logo")), "logo");

    const AS_Asset& atlas = AS_SpriteManager::FindAssetDataByAssetKey(gem.SpriteId());
    AS_Image& copy = Instantiate(gem);
    // Gem, coin and the copy hold one reference each, and the copy takes its own as soon as it is
    // instantiated.
    EXPECT_EQ(atlas.RefCount, 3);
    copy.DestroyImmediate();
    coin.SetEnabled(false);
    // Setting an id on a disabled image must not take a reference. The count goes from 3 to 0
    // through the destroyed copy, the disabled coin and the disabled gem.
    coin.SetSpriteId("Common_Potion");
    gem.SetEnabled(false);
    EXPECT_EQ(atlas.RefCount, 0);
    EXPECT_EQ(gem.GetSprite(), &AS_SpriteManager::DefaultSprite());
    // The boundary is exact: after 900 idle frames the atlas is still there, and one more frame
    // unloads it.
    Step(900);
    EXPECT_EQ(atlas.loadState, AS_Asset::LoadState::Loaded);
    Step();
    EXPECT_EQ(atlas.loadState, AS_Asset::LoadState::Unload);
}

TEST_F(SpritesTest, AnIdThatTheAtlasLacksIsLoggedOnce) {
    // Two images ask for the same missing id. Both end with the placeholder, but the log gets a
    // single line.
    for (int shown = 0; shown < 2; ++shown) EXPECT_EQ(Loaded(Show("Common_Windw@uires/common")), "DefaultSprite");
    EXPECT_EQ(log.Count("There is no sprite \"Common_Windw@uires/common\" in uires/common"), 1);
    EXPECT_EQ(Loaded(Show("Common_Window@uires/common")), "Common_Window");
    EXPECT_EQ(log.Count("There is no sprite"), 1);
}

TEST_F(SpritesTest, OnlyAPictureIsCachedAndItIsDownloadedOnce) {
    // The first answer is no picture. It must leave no cache file, or the good answer served later
    // would not be fetched.
    server.Serve("face", {.body = "<html>"});
    AS_Image& image = Show(server.Url("face"));
    EXPECT_EQ(Loaded(image), "DefaultSprite");
    EXPECT_TRUE(log.TakeError("Download texture failed. Uri = " + server.Url("face")));
    EXPECT_TRUE(CacheFiles().empty());

    server.Serve("face", {.body = FlatPng({})});
    // The bad answer was request 1. The first round downloads the picture as request 2, the second
    // is served from the cache file and stays at 2, and the third finds that file damaged and
    // downloads again as request 3.
    for (const size_t requests : {2, 2, 3}) {
        if (requests == 3) WriteFileAtomically(CacheFiles().at(0), "torn");
        Reopen(image);
        EXPECT_EQ(Loaded(image), server.Url("face"));
        EXPECT_EQ(server.Requests().size(), requests);
        EXPECT_EQ(CacheFiles().size(), 1u);
    }
}

TEST_F(SpritesTest, AWebPictureLargerThanTheSettingIsRefusedAndNotCached) {
    // One pixel of height is enough, since a single side over the limit causes the refusal: 4097
    // fails and 4096 passes.
    const auto wide = [](int width) { return std::string(AsText(Picture(width, 1).EncodePng())); };
    server.Serve("wide", {.body = wide(4097)});
    server.Serve("fits", {.body = wide(4096)});
    EXPECT_EQ(Loaded(Show(server.Url("wide"))), "DefaultSprite");
    EXPECT_TRUE(log.TakeError("larger than the 4096 by 4096 allowed"));
    EXPECT_TRUE(CacheFiles().empty());
    EXPECT_EQ(Loaded(Show(server.Url("fits"))), server.Url("fits"));
    EXPECT_EQ(CacheFiles().size(), 1u);

    // The setting is read again for later downloads, so a picture that was accepted under the
    // default limit is now refused and the cache still holds one file.
    Settings::Set("WebPictureMaxSide", "3");
    server.Serve("small", {.body = FlatPng({})});
    EXPECT_EQ(Loaded(Show(server.Url("small"))), "DefaultSprite");
    EXPECT_TRUE(log.TakeError("Download texture failed. Uri = " + server.Url("small")));
    EXPECT_EQ(CacheFiles().size(), 1u);
}

TEST_F(SpritesTest, ASlowSourceDoesNotOverwriteANewerId) {
    server.Serve("slow", {.body = FlatPng({}), .silent = true});
    // Both images wait for the same address. The patient one keeps it and so shows when the late
    // picture has arrived; without it the last check could run too early and prove nothing.
    AS_Image &image = Show(server.Url("slow")), &patient = Show(server.Url("slow"));
    Step(2);
    image.SetSpriteId("Common_Gem");
    Loaded(image);
    server.Release();
    Loaded(patient);
    EXPECT_EQ(image.GetSprite()->Name(), "Common_Gem");
}

TEST_F(SpritesTest, AFrameImageWalksItsSheetFromTheTopLeft) {
    auto& image = Show<UIFrameImage>("logo@uires/logo");
    Loaded(image);
    image.SetColumn(2);
    image.SetRow(2);
    // Vertex 0 holds the lower left corner of the current cell, and v grows upwards. Two columns
    // and two rows give cells of 0.5, so the walk goes from top right to bottom left, then bottom
    // right, and wraps to the top left.
    for (const Vector2& corner : {Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(0.5f, 0), Vector2(0, 0.5f)}) {
        Step(2, 0.26);
        EXPECT_EQ(Vector2(image.Geometry().Vertices()[0].uv0), corner);
    }
}

TEST_F(SpritesTest, ChildrenFollowTheirToggleUnlessAStateIsForced) {
    // Highlighted is listed twice and the first entry, Common_Gem, is the one used. Pressed has no
    // entry.
    SceneObject& tab = Spawn(R"({"name": "Tab", "components": [{"type": "AS_Image"}, {"type": "AS_Toggle"},
        {"type": "UIChildStateChanged", "imageList": [{"sourceImage": "#Tab", "spriteInfo": [
            {"StateEnum": "Highlighted", "spriteId": "Common_Gem"}, {"StateEnum": "Highlighted", "spriteId": "Common_Potion"},
            {"StateEnum": "Normal", "spriteId": "Common_Coin"}]}]}]})");
    auto& toggle = *tab.GetComponent<AS_Toggle>();
    auto& states = *tab.GetComponent<UIChildStateChanged>();
    Step();
    toggle.SetIsOn(true);
    // Forcing a state without an entry leaves the picture as it is, and the toggle's change to off
    // is not followed until the force is closed.
    states.SetForceSelectShowState(UIChildChangeStateEnum::Pressed);
    toggle.SetIsOn(false);
    EXPECT_EQ(Loaded(*toggle.GetImage()), "Common_Gem");
    states.CloseForceSelect();
    EXPECT_EQ(Loaded(*toggle.GetImage()), "Common_Coin");
}

TEST_F(SpritesTest, TheLaunchViewMakesThePlaceholderWhenItLoadsItsBackground) {
    const auto placeholders = [] {
        // An entry of the table may refer to no object, so it is tested before its name is read.
        return std::ranges::count_if(
            ObjectTable::All(), [](const Ref<Object>& object) { return object && object->Name() == "DefaultSprite"; });
    };
    // The test needs a start without a placeholder, or the count of 1 below would not show who
    // made it.
    ASSERT_EQ(placeholders(), 0);
    auto& view = RectTransform::Create("Launch").Owner().AddComponent<LaunchManager>();
    view.LoadPNGtoSprite(home.Write("back.png", AsText(Picture(6, 4).EncodePng())));
    EXPECT_EQ(placeholders(), 1);
    EXPECT_THROW(view.LoadPNGtoSprite(home / "missing.png"), Error);
}

}  // namespace

}  // namespace noxa::test
