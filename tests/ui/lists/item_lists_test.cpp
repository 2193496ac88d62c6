/*
 * Exercises the widget list, its recycling grid and the card carousel built upon it. Counts can be
 * requested for later, applied at once or filled item by item, and callbacks receive each item's
 * index, so the notes show which requests survived and in what order. The tests also look at the
 * child objects, because surplus items may stay behind inactive for reuse. Several cases change or
 * destroy the list while a request is still pending.
 */
#include "engine/gui/controls/scroll_view.h"
#include "framework/facade/facade.h"
#include "framework/facade/names.h"
#include "support/ui/scripted_controls_test.h"
#include "ui/lists/ui_card_list.h"
#include "ui/lists/ui_widget_list_ex.h"
#include "ui/panels/panel_manager.h"

namespace noxa::test {
namespace {

using namespace testing;

class ItemListsTest : public ScriptedControlsTest {
protected:
    // The member `list` is initialised before this body runs, so it can be given its template
    // here. The template is switched off and serves only to be copied.
    ItemListsTest() {
        AppFacade::Instance().AddManager(ManagerName::Panel, SceneObject::Create().AddComponent<PanelManager>());
        list._uiTemplate = Touchable<Image>({}, nullptr, "Item").Owner();
        list._uiTemplate->SetActive(false);
        SetGlobal("list", list);
        RunLua("function Index(item, index, param) Note(index) end");
        Application::SetTargetFrameRate(30);
    }

    // Counts by the item's own switch, which leaves out cached items that are still children of
    // the list.
    int ActiveItems() const {
        return std::ranges::count_if(list.GetTransform().Children(),
                                     [](Transform* item) { return item->Owner().ActiveSelf(); });
    }

    UIWidgetList& list = Touchable<UIWidgetList>({0, 0, 600, 200}, nullptr, "List");
};

TEST_F(ItemListsTest, ANewerCountCancelsTheOlderButNoIncrease) {
    // Both counts wait for the next frame, and the second replaces the first before either is
    // applied.
    RunLua("list:SetActiveItemNum(9, Noting('first')); list:SetActiveItemNum(2, Noting('second'), 'p')");
    EXPECT_EQ(ActiveItems(), 0);
    Step();
    EXPECT_EQ(Notes(), "second p");
    // Increases are queued and not replaced by the count that follows: they add indices 2, 3 and 4
    // to the two items there. Then -3 acts as zero, and the five items stay listed but inactive.
    RunLua("for _ = 1, 3 do list:IncreaseActiveItemNum(Index) end; list:SetActiveItemNum(-3)");
    Step();
    EXPECT_EQ(Notes(), "2, 3, 4");
    EXPECT_EQ(ActiveItems(), 0);
    EXPECT_THAT(list.WidgeList(), SizeIs(5));
}

TEST_F(ItemListsTest, ItemsAreFilledAtOnceOrOneAFrame) {
    RunLua("list:DoSetActiveItemNum(10); LuaHelper.GetPanelManager():SetUIWidgetListActiveNumEx(list, 4, Index)");
    EXPECT_EQ(ActiveItems(), 4);
    EXPECT_EQ(Notes(), "0, 1, 2, 3");
    // The list's own gradual filling has reached three of the six items after two frames, while
    // the call above filled four before it returned.
    Application::SetTargetFrameRate(-1);
    RunLua("list:SetActiveItemNumEx(6, Index)");
    Step(2);
    EXPECT_EQ(Notes(), "0, 1, 2");
}

TEST_F(ItemListsTest, AnItemCallbackMayCountAgainOrDestroyTheList) {
    // The callback for item 0 asks for a new count of 2, which cancels the outer run, so its items
    // 1 to 4 are never reported.
    RunLua(
        "list:SetActiveItemNumEx(5, function(_, index) Note('outer', index); list:SetActiveItemNumEx(2, Index) end)");
    Step(2);
    EXPECT_EQ(Notes(), "outer 0, 0, 1");
    SetGlobal("destroy", Eval<Function>("Engine.Object.DestroyImmediate"));
    // The increase is still queued when the callback destroys the list, and it must vanish with
    // it; otherwise Index would add a second note.
    RunLua(
        "list:IncreaseActiveItemNum(Index); list:SetActiveItemNumEx(5, function(_, index) Note(index); destroy(list) "
        "end)");
    Step(2);
    EXPECT_EQ(Notes(), "0");
}

TEST_F(ItemListsTest, AListThatDiesBeforeItWakesLetsGoOfItsFunctions) {
    SceneObject& hidden = SceneObject::Create();
    hidden.SetActive(false);
    SetGlobal("hidden", hidden.AddComponent<UIWidgetList>());
    // The table holds its functions by weak keys, so an entry lasts only while something else
    // refers to the function. The object has been inactive from the start, and its three pending
    // requests must be dropped when it is destroyed.
    RunLua(R"(
        held = setmetatable({}, {__mode = "k"})
        local function Held() local f = Noting("late"); held[f] = true; return f end
        hidden:IncreaseActiveItemNum(Held())
        hidden:SetActiveItemNum(1, Held())
        hidden:SetActiveItemNumEx(1, Held()))");
    Step(3);
    hidden.DestroyImmediate();
    Step(2);
    RunLua("collectgarbage()");
    EXPECT_TRUE(Eval<bool>("next(held) == nil"));
    EXPECT_EQ(Notes(), "");
}

TEST_F(ItemListsTest, AFullListReusesItsOldestItemAndAnUncachedOneNone) {
    list.DoSetActiveItemNum(5);
    list.SetMaxItemNum(3);
    const Ref<Transform> oldest = list.GetActiveItemByIndex(0);
    // With three items allowed and three active, the oldest is moved to the end instead of a new
    // one being made. It becomes the last of five children, index 4, as the two surplus items are
    // still there.
    EXPECT_EQ(oldest, list.DoIncreaseActiveItemNum());
    EXPECT_EQ(oldest, list.GetActiveItemByIndex(2));
    EXPECT_EQ(oldest->SiblingIndex(), 4);
    EXPECT_EQ(ActiveItems(), 3);

    // Without the cache a new count replaces the items. The step is needed because the old ones go
    // at the end of the frame.
    list._ifCacheItem = false;
    list.DoSetActiveItemNum(3);
    Step();
    EXPECT_FALSE(oldest);
    EXPECT_EQ(ActiveItems(), 3);

    // The same lack of a template is logged by one call and raised as a Lua error by the other.
    list._uiTemplate = nullptr;
    list.DoSetActiveItemNum(1);
    EXPECT_THAT(log.TakeErrors(), ElementsAre("null UIWidget Template!name = List"));
    EXPECT_THAT(LuaError("list:DoIncreaseActiveItemNum()"), HasSubstr("Error null UIWidget Template! name = List"));
}

TEST_F(ItemListsTest, AGridRecyclesALineAtATime) {
    ScrollView& view = PlainControls::MakeScrollView(Box({0, 300, 250, 200}));
    // The pivot at the top left makes item positions count from that corner, with y falling
    // downwards.
    view.content->SetPivot({0, 1});
    auto& grid = view.Owner().AddComponent<UIWidgetListEx>();
    grid._uiTemplate = list._uiTemplate;
    grid._arrangeType = UIWidgetListEx::ArrangeType::Vertical;
    // A width of 250 holds two cells of 100, so seven items need four lines, 400 in height. Three
    // lines are filled at first, one more than the 200 of the view can show.
    grid.SetMaxItemNum(
        7,
        Eval<Function>("function(item, index) Note(index .. '@' .. item.localPosition.x, item.localPosition.y) end"));
    EXPECT_EQ(Notes(), "0@50 -50, 1@150 -50, 2@50 -150, 3@150 -150, 4@50 -250, 5@150 -250");
    EXPECT_EQ(view.content->GetRect().height, 400);

    // After 120 units the first line is out of sight, and its views go to the fourth line, where
    // only item 6 is left. Forcing item 1 therefore does nothing, while item 2 is filled again.
    view.content->SetAnchoredPosition({0, 120});
    Step();
    EXPECT_EQ(Notes(), "6@50 -350");
    grid.ForceUpdateItem(1);
    grid.ForceUpdateItem(2);
    EXPECT_EQ(Notes(), "2@50 -150");
    grid.ResetPosition();
    Step();
    EXPECT_EQ(Notes(), "1@150 -50, 0@50 -50");

    // A cell wider than the view still gets a column of its own, and the six views made earlier
    // are kept.
    grid._cellSize.x = 400;
    grid.SetMaxItemNum(2, Eval<Function>("Index"));
    EXPECT_EQ(Notes(), "0, 1");
    EXPECT_EQ(view.content->ChildCount(), 6);
}

TEST_F(ItemListsTest, ACarouselLaysOutSnapsAndReportsEachChange) {
    list.DoSetActiveItemNum(5);
    SetGlobal("cards", list.Owner().AddComponent<UICardList>());
    // The notes give the old and the new index, and -1 means that no card was chosen before. Six
    // moves bring just three more notes, because a move that changes nothing is silent, and the
    // row wraps between 4 and 0.
    RunLua("cards:Init(list, Note); assert(cards:GetScale(3) == 1); cards:SetPosStep(100)");
    RunLua(
        "cards:MoveToDeltaX(150); cards:MoveToDeltaX(250); cards:MoveToIdx(99); cards:MoveToDeltaX(1000); "
        "cards:MoveRight(); cards:MoveLeft()");
    EXPECT_EQ(Notes(), "-1 2, 2 4, 4 0, 0 4");

    finger.Drag({300, 150}, {360, 150}, 1);
    Step(10);
    EXPECT_EQ(Notes(), "4 2");
    std::vector<int> order;
    for (int index = 0; index < 5; ++index) order.push_back(list.GetActiveItemByIndex(index)->SiblingIndex());
    // Card 2 is in the middle and comes last among the siblings; the others come earlier the
    // farther they are from it on their side. Card 3 lies one step of 100 away and is faded.
    EXPECT_THAT(order, ElementsAre(2, 3, 4, 1, 0));
    const auto& neighbour = *list.GetActiveItemByIndex(3)->Owner().GetComponent<Image>();
    EXPECT_EQ(neighbour.GetRectTransform().AnchoredPosition().x, 100);
    EXPECT_NEAR(neighbour.GetColor().a, 0.512, 1e-5);
}

}  // namespace
}  // namespace noxa::test
