/*
 * Checks drags that start on a source control, first with bare surfaces and then through a sample
 * inventory written in Lua. The begin callback returns what to carry: a sprite name, an object or
 * nothing. While the finger moves, enter and leave callbacks name the surface below it, and the
 * end callback comes in all three cases. The inventory tests build on the same fixture and add the
 * scene objects and managers before they load their script.
 */
#include "engine/gui/text/sdf_text.h"
#include "framework/assets/resource_manager.h"
#include "framework/facade/facade.h"
#include "framework/facade/names.h"
#include "support/ui/sample_items_test.h"
#include "ui/input/ui_drag_component.h"
#include "ui/lists/ui_widget_list.h"
#include "ui/panels/panel_manager.h"
#include "ui/sprites/as_image.h"

namespace noxa::test {
namespace {

class DragAndDropTest : public SampleItemsTest {
protected:
    void MakeSource() {
        SetGlobal("source", Touchable<UIDragComponent>({0, 0, 100, 100}, nullptr, "source"));
        RunLua("source:SetDragEndCallback(Noting('end')); source:SetDragCallBackParam('p')");
        Step();
    }

    // Looks the icon up by name at each call, so it is of use only while a drag with an icon is
    // under way.
    static RectTransform& Icon() { return *Ref(SceneObject::Find("DragIcon"))->GetComponent<RectTransform>(); }
};

TEST_F(DragAndDropTest, ASpriteIconIsSizedOnArrivalAndTiltsWithItsSurface) {
    MakeSource();
    Touchable<Image>({200, 0, 100, 100}, nullptr, "table").GetTransform().SetEulerAngles({0, 0, 20});
    RunLua(R"(
        source.dragItemCenter = true
        source:SetDragBeginCallback(function() return "Item_Gem" end)
        source:SetDragEnterCallback(Noting("enter"))
        source:SetDragLeaveCallback(Noting("leave")))");
    finger.Press({20, 20});
    finger.MoveTo({50, 50});
    // The sprite arrives some frames after the drag begins, and the icon's size can be checked
    // only then.
    WaitForItems();
    EXPECT_EQ(Icon().GetRect().Size(), Vector2(64));
    finger.MoveTo({250, 50});
    EXPECT_NEAR(Icon().EulerAngles().z, 20, 0.01);
    finger.Release();
    // A note names the source first and the surface second. The drag starts on the source itself,
    // so its first report is a leave, not an enter.
    EXPECT_EQ(Notes(), "leave source source p, enter source table p, end source table p");
    EXPECT_NEAR(Eval<float>("source:GetDragEndPos().x"), 250, 0.01);
}

TEST_F(DragAndDropTest, AnObjectIconDiesWithoutBeingHitAndNoIconStillEnds) {
    MakeSource();
    const Ref<SceneObject> own = Touchable<Image>({900, 0, 10, 10}).Owner();
    SetGlobal("own", own);
    RunLua("source.keepSize = true; source:SetDragBeginCallback(function() return own end)");
    finger.Press({20, 50});
    finger.MoveTo({60, 50});
    // The drag begins with the finger at 60 while the source's centre is at 50. The icon keeps
    // that distance of -10, so with the finger at 500 it stands at 490. With keepSize it measures
    // 100 like the source, not 10 like the object handed over.
    finger.MoveTo({500, 50});
    EXPECT_EQ(own, &Icon().Owner());
    EXPECT_EQ(Icon().GetRect().Size(), Vector2(100));
    EXPECT_NEAR(Icon().Position().x, 490, 0.01);
    finger.Release();
    EXPECT_FALSE(own);
    // The surface is nil although the icon lies under the finger, so the icon itself is never
    // taken for a drop target.
    EXPECT_EQ(Notes(), "end source nil p");

    // The begin callback now returns nil. No icon is carried, but the end is still reported, over
    // the source because 80 lies within its 100 units.
    RunLua("own = nil");
    finger.Drag({20, 50}, {80, 50});
    EXPECT_EQ(Notes(), "end source source p");
}

class SampleInventory : public DragAndDropTest {
protected:
    SampleInventory() {
        Spawn(R"({"name": "UIRoot", "children": [{"name": "Back"}, {"name": "Windows"}]})");
        Spawn(
            R"({"name": "UICamera", "components": [{"type": "Camera", "orthographic": true, "farClipPlane": 20000}]})");
        AppFacade::Instance().AddManager(ManagerName::Panel, SceneObject::Create().AddComponent<PanelManager>());
        AppFacade::Instance().AddManager(ManagerName::Resource, *ResourceManager::Instance());
        Application::SetTargetFrameRate(30);
        LoadScript("inventory.lua", "Inventory");
    }
};

TEST_F(SampleInventory, DescribesAndSwapsItems) {
    RunLua("Inventory.Open()");
    WaitForItems();
    Step(10);
    const UIWidgetList& slots = *SceneObject::FindAny<UIWidgetList>();
    // Asks the list again at every use, so it gives whichever item holds the index at that moment.
    const auto slot = [&](int index) -> SceneObject& { return slots.GetActiveItemByIndex(index)->Owner(); };

    finger.Drag(ScreenCenterOf(slot(0)), ScreenCenterOf(slot(12)));
    finger.Click(slot(12));
    Step(10);
    KeepScreenshot("inventory");
    EXPECT_THAT(SceneObject::Find("Details")->GetComponent<SdfText>()->GetText(), testing::HasSubstr("Sword"));
    EXPECT_FALSE(slot(0).GetTransform().Find("Icon")->Owner().ActiveSelf());
    finger.Click(*SceneObject::Find("Close"));
    EXPECT_FALSE(slots.Owner().ActiveInHierarchy());
}

TEST_F(SampleInventory, ClosedWhileItIsMadeStaysClosedAndOpensOnceWhenAskedTwice) {
    // Counts inactive lists too, since a closed window stays in the scene switched off.
    const auto bags = [] {
        return SceneObject::Find("UIRoot")->GetComponentsInChildren<UIWidgetList>(Inactive::Include);
    };
    // The window is made over several frames, so the close arrives before there is anything to
    // hide and must be remembered until the window exists.
    RunLua("Inventory.Open() Inventory.Close()");
    StepUntil([&] { return !bags().empty(); });
    Step(10);
    EXPECT_FALSE(bags().front()->Owner().ActiveInHierarchy());

    RunLua("Inventory.Close() Inventory.Open() Inventory.Open()");
    Step(10);
    ASSERT_EQ(bags().size(), 1u);
    EXPECT_TRUE(bags().front()->Owner().ActiveInHierarchy());
}

}  // namespace
}  // namespace noxa::test
