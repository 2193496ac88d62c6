/*
 * Tests HUD parts that build their own meshes: images, texts, layouts, and the sample name plate
 * that combines them. Some tests read the generated vertices and sizes, others capture the screen
 * and count or box in pixels. Sprites load over several frames, so pixel tests wait for them, and
 * a layout needs two passes before its children are in place. Add leaves the newest element in the
 * Lua global "it", which scripts then use.
 */
#include "engine/gfx/renderers/mesh_renderer.h"
#include "engine/gfx/resources/mesh.h"
#include "engine/gfx/resources/primitives.h"
#include "engine/gfx/shading/built_in_shaders.h"
#include "engine/gfx/resources/sprite.h"
#include "engine/gui/text/font.h"
#include "engine/gui/text/world_sdf_text.h"
#include "engine/scene/application.h"
#include "framework/assets/resource_manager.h"
#include "framework/facade/facade.h"
#include "framework/facade/names.h"
#include "support/ui/sample_items_test.h"
#include "ui/hud/hud_image_mesh.h"
#include "ui/hud/hud_text_mesh.h"

namespace noxa::test {
namespace {

using namespace testing;

class MeshElementsTest : public SampleItemsTest {
protected:
    template <class T>
    T& Add(Transform* parent = nullptr) {
        // The filter and the renderer go on first, so both are there when the element itself is
        // added. Each call moves "it" to the new element, so a test that adds more must keep its
        // own global for an earlier one.
        SceneObject& object = SceneObject::Create("Element", parent);
        object.AddComponent<MeshFilter>();
        object.AddComponent<MeshRenderer>();
        T& element = object.AddComponent<T>();
        SetGlobal("it", element);
        return element;
    }

    /// The box around the pixels that are not the background's.
    static Rect Ink() {
        const Picture picture = Screen::Capture();
        // The top corner pixel stands for the background and must stay uncovered. Both ends are
        // pixel positions, so ink from 10 to 19 has a width of 9, and with no ink the box stays
        // infinite.
        Vector2 min(kInfinity), max(-kInfinity);
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                if (picture.At(x, y) == picture.At(0, 0)) continue;
                min = glm::min(min, Vector2(x, y));
                max = glm::max(max, Vector2(x, y));
            }
        }
        return Rect::MinMax(min, max);
    }
    static int CountPixels(const std::function<bool(Color32)>& matches) {
        const Picture picture = Screen::Capture();
        int count = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) count += matches(picture.At(x, y));
        }
        return count;
    }

    /// Runs Lua in the next frame where a pointer handler would, and lets the frame end.
    void InTheNextFrame(const std::string& code) {
        bool done = false;
        Signal<>& phase = Application::On(Phase::PointerEvents);
        const ListenerId listener = phase.Connect([&] {
            // The flag is set before the code runs, so the script runs once even if the phase is
            // raised again within the step. The listener refers to locals and must be disconnected
            // before this returns.
            if (!std::exchange(done, true)) RunLua(code);
        });
        Step();
        phase.Disconnect(listener);
    }
};

TEST_F(MeshElementsTest, TheSamplesNamePlateHidesInItsFirstFrameKeepsItsSizeAndIsReused) {
    AppFacade::Instance().AddManager(ManagerName::Resource, *ResourceManager::Instance());
    Transform& node = SceneObject::Create().GetTransform();
    node.SetPosition({0, 0, 10});
    SetGlobal("node", node);
    SetGlobal("camera", SceneObject::Create().AddComponent<Camera>());
    LoadScript("name_plates.lua", "NamePlates");
    RunLua("NamePlates.Load(camera, function() ready = true end)");
    StepUntil([this] { return Eval<bool>("ready == true"); });

    // As a button of the interface would, asking for a second icon before the first is there.
    InTheNextFrame(R"(
        plate = NamePlates.Add(node, 0, "游侠 Aria", "Potion")
        icon = plate.transform:Find("Row/Icon"):GetComponent("HudImageMesh")
        icon.imageId = "Item_Shield@uires/item"
        NamePlates.SetHealth(plate, 0.7))");
    const Color32 background = PixelAt(0, 0);
    // The plate was added during the frame just ended. It has to stay unseen until its parts have
    // been arranged.
    EXPECT_EQ(CountPixels([&](Color32 pixel) { return pixel != background; }), 0)
        << "a plate showed before its layout had run";
    WaitForItems();
    KeepScreenshot("name_plate");
    const Rect near = Ink();
    EXPECT_THAT(near.width, AllOf(Gt(100), Lt(160)));
    EXPECT_THAT(near.height, AllOf(Gt(30), Lt(50)));
    // The shield's blue, and none of the potion's red.
    EXPECT_GT(CountPixels([](Color32 pixel) { return pixel.b > 140 && pixel.b > pixel.r + 60; }), 40);
    EXPECT_EQ(CountPixels([](Color32 pixel) { return pixel.r > 150 && pixel.g < 90 && pixel.b < 90; }), 0);

    // Twice as far away and to the right: the plate must keep its size on screen within a pixel
    // while it moves across.
    node.SetPosition({4, 0, 20});
    Step();
    const Rect far = Ink();
    EXPECT_NEAR(far.width, near.width, 1);
    EXPECT_NEAR(far.height, near.height, 1);
    EXPECT_GT(far.x, near.x + 100);
    // As long as RemoveSelf returns nothing that counts as true, the result is that of the
    // comparison, which holds only if the removed plate is handed out again.
    EXPECT_TRUE(Eval<bool>("plate:RemoveSelf() or NamePlates.Add(node, 0, 'Wolf', 'Herb') == plate"));
}

TEST_F(MeshElementsTest, TheSamplesNamePlateIsDrawnWholeOverTheSceneryInFrontOfIt) {
    AppFacade::Instance().AddManager(ManagerName::Resource, *ResourceManager::Instance());
    Transform& node = SceneObject::Create().GetTransform();
    node.SetPosition({0, 0, 10});
    SetGlobal("node", node);
    SetGlobal("camera", SceneObject::Create().AddComponent<Camera>());
    // A dark wall, as a tree would stand, between the camera and the figure.
    SceneObject& wall = CreatePrimitive(Primitive::Cube);
    // The wall is nearer than the figure at depth 10 and fills the space between, so an ordinary
    // depth test would hide the plate.
    wall.GetTransform().SetPosition({0, 0, 5});
    wall.GetTransform().SetLocalScale({20, 20, 1});
    Material& dark = Create<Material>(&BuiltInShaders::Get("Builtin/Unlit"));
    dark.SetMainColor({0.1f, 0.1f, 0.4f});
    wall.GetComponent<MeshRenderer>()->SetSharedMaterial(dark);
    LoadScript("name_plates.lua", "NamePlates");
    RunLua("NamePlates.Load(camera, function() ready = true end)");
    StepUntil([this] { return Eval<bool>("ready == true"); });
    RunLua(R"(plate = NamePlates.Add(node, 0, "Rowan", "Sword"))");
    WaitForItems();
    KeepScreenshot("name_plate_before_a_wall");

    // Neither test matches the wall's dark blue: the first finds the green of the health bar, the
    // second near-white letters.
    const int bar = CountPixels([](Color32 pixel) { return pixel.g > 180 && pixel.r < 150 && pixel.b < 130; });
    const int letters = CountPixels([](Color32 pixel) { return std::min({pixel.r, pixel.g, pixel.b}) > 200; });
    EXPECT_GT(bar, 200) << bar;
    EXPECT_GT(letters, 100) << "the bar showed, and its name did not: " << letters;
    EXPECT_LT(letters, 600) << "a name of white boxes, not of letters";
}

TEST_F(MeshElementsTest, AnImageFillsFromTheLeftAndBalancesItsRequests) {
    auto& image = Add<HudImageMesh>();
    // The sprite is 100 by 50 within a texture of 200 by 100, so a height of 20 gives a width of
    // 40.
    image.OnSpriteLoaded(Sprite::Of(Create<Texture2D>(Picture(200, 100)), {20, 10, 100, 50}));
    RunLua(
        "it.height = 20; it.percent = 1.7; assert(it.percent == 1); it.percent = 0.5; it.flowIntensity = 2; "
        "it.renderOrder = HudImageRenderOrder.Bubble11");
    Step();
    // Refers to the live mesh and is read again after the sprite has been changed.
    const MeshData& mesh = image.GetMesh()->Data();
    EXPECT_EQ(image.bounds.Size(), Vector3(40, 20, 0));
    // Half a fill keeps the left edge at -20 and brings the right edge from 20 to 0.
    EXPECT_THAT(mesh.positions,
                ElementsAre(Vector3(-20, 10, 0), Vector3(0, 10, 0), Vector3(0, -10, 0), Vector3(-20, -10, 0)));
    // Half of the sprite's width is used: (20 + 50) / 200 = 0.35 across, and (10 + 50) / 100 = 0.6
    // for the top.
    EXPECT_TRUE(Approximately(mesh.uvs[0][1], Vector4(0.35f, 0.6f, 1, 1)));
    EXPECT_EQ(image.GetMeshRenderer()->BlockFor(0)->GetFloat("_FlowIntensity"), 2);
    EXPECT_EQ(image.GetMeshRenderer()->sortingOrder, 13);

    // The id is set while the image is off. Turning it on must make one request, not two, and
    // clearing the id must give that one back.
    RunLua(
        "it.enabled = false; it.imageId = 'Item_Gem@uires/item'; it.enabled = true; assert(not it:IsSpriteLoaded())");
    EXPECT_EQ(Items().RefCount, 1);
    RunLua("it.imageId = ''");
    EXPECT_EQ(Items().RefCount, 0);
    AS_Asset* other = nullptr;
    // Loads another sprite of the same bundle, which gives a request that was not properly dropped
    // the chance to arrive late.
    AS_SpriteManager::DoloadSprite("Item_Coin@uires/item", other);
    WaitForItems();
    EXPECT_EQ(mesh.uvs[0][1], Vector4()) << "the old sprite was not delivered late";
    image.DestroyImmediate();
    EXPECT_TRUE(Eval<bool>("it:IsDestroyed()"));
}

TEST_F(MeshElementsTest, ATextHasShadowsScalesABitmapFontAndFollowsTheAtlas) {
    auto& text = Add<HudTextMesh>();
    // The font knows a single character, 8 by 10 with an advance of 9, so the '?' in the text
    // below has no glyph.
    text.SetFont(Font::FromPicture(Create<Texture2D>(Picture(16, 16)), 16, {{"剑", {0, 0, 8, 10}, {1, 0}, 9}}));
    RunLua("it.text = '剑?剑'; it.characterSpace = 3");
    Step();
    // Two glyphs of 4 vertices, each drawn five times: once for itself and four times for its
    // shadows.
    EXPECT_EQ(text.GetMesh()->VertexCount(), 40);
    RunLua("it.showshadow = false");
    Step();
    // The size of 32 doubles the font's 16. Two advances of 18 and one space of 3 make 39, so the
    // missing character takes no room.
    EXPECT_EQ(text.bounds.Size(), Vector3(39, 20, 0));
    // The second glyph starts at 18 + 3 plus its doubled offset of 2, which is 23, less half the
    // width for centring.
    EXPECT_EQ(text.GetMesh()->Data().positions[4], Vector3(23 - 19.5f, 10, 0));

    Font& font = Font::BuiltIn();
    text.SetFont(font);
    Step();
    const uint32_t generation = font.Generation();
    // Asks for ever more large glyphs until the atlas is rebuilt. The positions stored in the
    // text's mesh are then out of date, and the next frame must renew them.
    for (char32_t character = 0x4E00; font.Generation() == generation; ++character) font.GetGlyph(character, 200);
    Step();
    EXPECT_EQ(Vector2(text.GetMesh()->Data().uvs[0][0]), font.GetGlyph(U'剑', 32)->UvTopLeft());
}

TEST_F(MeshElementsTest, ALayoutArrangesItsActiveChildrenInTheSecondPass) {
    auto& layout = Add<HudLayout>();
    for (const Vector2& size : {Vector2(2, 1), Vector2(9, 9), Vector2(4, 3), Vector2(2, 1)}) {
        Add<HudLayoutElement>(&layout.GetTransform()).bounds = Bounds::OfSize({}, {size, 0});
    }
    layout.GetTransform().Child(1).Owner().SetActive(false);
    const auto place = [&](int child) { return Vector2(layout.GetTransform().Child(child).LocalPosition()); };
    layout.SetSpace(1);
    Step();
    // After one pass the children have not moved yet; the second puts them in place.
    EXPECT_EQ(place(0), Vector2());
    Step();
    // Widths 2, 4 and 2 with two gaps of 1 make 10, centred from -5 to 5, so the centres are -4, 0
    // and 4. The inactive child takes neither room nor a gap.
    EXPECT_THAT((std::array{place(0), place(2), place(3)}), ElementsAre(Vector2(-4, 0), Vector2(), Vector2(4, 0)));

    auto& label = Add<HudSdfTextLayoutElement>(&layout.GetTransform());
    label.sdfText = SceneObject::Create().AddComponent<WorldSdfText>();
    label.sdfText->SetText("Wolf");
    // The global "it" now names the label, so the layout needs a name of its own.
    SetGlobal("layout", layout);
    RunLua("layout.layoutType = HudLayout.LayoutType.Vertical");
    Step(2);
    // A vertical layout builds up from 0 and is not centred: height 1, a gap of 1, then half of 3
    // give 3.5. The next child ends at 7, so the label begins at 8.
    EXPECT_EQ(place(2), Vector2(0, 3.5f));
    EXPECT_GT(place(4).y, 8);
    EXPECT_EQ(label.Owner().GetComponent<MeshRenderer>()->sortingOrder, 10);
}

}  // namespace
}  // namespace noxa::test
