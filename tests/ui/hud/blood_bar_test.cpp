/*
 * Checks a health bar made of stacked layers: how an amount becomes a layer count, a fill and two
 * colours, and how the trail follows a loss. The fixture starts at 7000 of 10000 in 4 layers, and
 * calls go through Lua as scripts make them. Most checks compare the one-line summary from Shown
 * after enough frames for the movement to end.
 */
#include "engine/gui/text/sdf_text.h"
#include "support/ui/sample_items_test.h"
#include "ui/hud/multi_ply_blood_bar.h"
#include "ui/sprites/as_image.h"

namespace noxa::test {
namespace {

using namespace testing;

class BloodBarTest : public SampleItemsTest {
protected:
    BloodBarTest() {
        for (Ref<AS_Image>* image : {&bar.middleBar, &bar.nextBar, &bar.nowBar})
            *image = Box({}).Owner().AddComponent<AS_Image>();
        bar.countText = Box({}).Owner().AddComponent<SdfText>();
        bar.useImage = false;
        // The red channel holds the entry's own index, so a summary can name the colour in use.
        bar.colors = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
        SetGlobal("bar", bar);
        // A layer is 10000 / 4 = 2500, so 7000 is two full layers and 2000 / 2500 = 0.8 of a
        // third: "X3 0.8". The colour is the count modulo the list's size, 3 % 3 = 0, and the next
        // layer's is 2.
        RunLua("bar:InitBlood(7000, 10000, 4)");
    }

    /// The count, the top fill, and the entries of the top bar and, if it shows, the next.
    std::string Shown() const {
        return Format("{0} {1:F1} {2}/{3}", bar.countText->GetText(), bar.nowBar->FillAmount(),
                      bar.nowBar->GetColor().r,
                      bar.nextBar->Owner().ActiveSelf() ? ToText(bar.nextBar->GetColor().r) : "-");
    }

    // Initialised before the constructor's body runs, which is why the body can use it although it
    // is declared last.
    MultiPlyBloodBar& bar = SceneObject::Create().AddComponent<MultiPlyBloodBar>();
};

TEST_F(BloodBarTest, LargeChangesMoveSlowlyThroughTheLayers) {
    EXPECT_EQ(Shown(), "X3 0.8 0/2");
    // The rows run on one bar, so each starts from the last one's result: 7000 - 6000 = 1000 gives
    // "X1 0.4", and 3000 more give "X2 0.6". Exactly 2500 is one full layer, not two with an empty
    // one on top.
    const std::pair<const char*, const char*> steps[] = {
        {"bar:ChangeBlood(9000, 1)", "X3 0.8 0/2"},    {"bar:ChangeBlood(-6000)", "X1 0.4 1/-"},
        {"bar:ChangeBlood(3000)", "X2 0.6 2/1"},       {"bar:ChangeBlood(20000, 15000)", "X2 0.5 2/1"},
        {"bar:ChangeBlood(-99999)", "X1 0.0 1/-"},     {"bar:InitBlood(2500, 10000, 4)", "X1 1.0 1/-"},
        {"bar:InitBlood(-5, 10000, 4)", "X0 0.0 0/-"}, {"bar:ChangeBlood(500)", "X1 0.2 1/-"}};
    for (const auto& [call, shown] : steps) {
        RunLua(call);
        Step(100);
        EXPECT_EQ(Shown(), shown) << call;
        EXPECT_FALSE(bar.middleBar->Owner().ActiveSelf());
    }
}

TEST_F(BloodBarTest, ASmallHitDropsAtOnceAndLeavesATrail) {
    RunLua("bar:ChangeBlood(-1000)");
    Step();
    EXPECT_EQ(Shown(), "X3 0.4 0/2");
    // The top fill is at 0.4 at once, while the trail has come down only from 0.8 to 0.76 in this
    // frame.
    EXPECT_NEAR(bar.middleBar->FillAmount(), 0.76, 1e-5);
    // The trail must lie directly above the next layer, or that would cover it.
    EXPECT_EQ(bar.middleBar->GetTransform().SiblingIndex(), bar.nextBar->GetTransform().SiblingIndex() + 1);
    RunLua("bar:ChangeBlood(-2000)");
    Step(100);
    EXPECT_EQ(Shown(), "X2 0.6 2/1");
    EXPECT_NEAR(bar.middleBar->FillAmount(), 0.6, 0.01);
}

TEST_F(BloodBarTest, TheTopLayerTheTrailAndTheNextLayerShowSideBySide) {
    for (const Ref<AS_Image>& image : {bar.nextBar, bar.middleBar, bar.nowBar}) {
        image->GetRectTransform().SetOffsets({100, 100}, {500, 140});
        image->SetSpriteId("Item_Bar");
        image->SetImageType(ImageType::Filled);
        image->SetFillMethod(FillMethod::Horizontal);
    }
    bar.colors = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    WaitForItems();
    RunLua("bar:InitBlood(7000, 10000, 4); bar:ChangeBlood(-1000)");
    Step();
    // The bars share the span from 100 to 500. The top layer ends at 100 + 0.4 * 400 = 260 and the
    // trail at 404, so the three samples fall on top, trail and next layer.
    EXPECT_THAT(PixelAt(250, 120), IsColor(220, 0, 0, 12));
    EXPECT_THAT(PixelAt(350, 120), IsColor(220, 220, 220, 12));
    EXPECT_THAT(PixelAt(450, 120), IsColor(0, 0, 220, 12));
}

TEST_F(BloodBarTest, BadTotalsChangeNothingAndListsMayBeEmpty) {
    RunLua("bar:InitBlood(1, 0, 4); bar:InitBlood(1, 100, 0)");
    EXPECT_THAT(log.TakeErrors(), SizeIs(2));
    EXPECT_EQ(Shown(), "X3 0.8 0/2");
    RunLua("bar.useImage = true; bar:InitBlood(1, 2, 2); bar.colorSpriteIds = {'even', 'odd'}; bar:InitBlood(2, 2, 2)");
    // Two layers of 1 are full: 2 % 2 picks 'even' for the top and 1 % 2 picks 'odd' beneath it.
    EXPECT_EQ(bar.nowBar->SpriteId() + bar.nextBar->SpriteId(), "evenodd");
}

}  // namespace
}  // namespace noxa::test
