/*
 * Sends touches and mouse input to small listening components and compares the exact order of the
 * pointer events they receive. Listeners append their name and the event to one list shared by the
 * whole file, and reading it empties it. Some listeners also change the event or hide themselves
 * while handling it, to check that the event system copes with changes made in the middle of a
 * delivery.
 */
#include "engine/gui/events/event_system.h"

#include "engine/core/text.h"
#include "engine/gfx/cameras/camera.h"
#include "engine/gfx/renderers/sorting_layers.h"
#include "engine/gui/controls/button.h"
#include "engine/os/environment.h"
#include "support/engine_test.h"
#include "support/finger.h"
#include "support/overlay.h"

namespace noxa::test {
namespace {

using namespace testing;

// Shared by all tests here, so a test that left entries unread would pass them on to the next one.
std::vector<std::string> heard;

struct Listener : Component, PointerEnterHandler, PointerExitHandler, PointerDownHandler, PointerUpHandler, PointerClickHandler, DropHandler {
    void Hear(const std::string& what) { heard.push_back(Name() + " " + what); }
    void OnPointerEnter(PointerEventData& event) override {
        Hear("enter");
        // Redirects both the press and the drag to this object, so later events of that pointer
        // come here although it went down elsewhere.
        if (takesOver) event.pointerDrag = event.pointerPress = Owner();
    }
    void OnPointerExit(PointerEventData&) override { Hear("exit"); }
    void OnPointerDown(PointerEventData& event) override {
        Hear("down");
        // Kept for the world canvas test, which checks which camera the press was resolved
        // through.
        pressCamera = event.PressEventCamera();
    }
    void OnPointerUp(PointerEventData& event) override {
        Hear("up");
        if (!hidesOnRelease) return;
        // Dropping the drag target and hiding the object happen during the release, before a click
        // would be delivered.
        event.pointerDrag = nullptr;
        Owner().SetActive(false);
    }
    void OnPointerClick(PointerEventData&) override { Hear("click"); }
    void OnDrop(PointerEventData&) override { Hear("drop"); }

    bool takesOver = false;
    bool hidesOnRelease = false;
    Camera* pressCamera = nullptr;
};

struct Draggable : Listener, BeginDragHandler, DragHandler, EndDragHandler {
    void OnBeginDrag(PointerEventData&) override { Hear("begin"); }
    void OnDrag(PointerEventData&) override { Hear("drag"); }
    void OnEndDrag(PointerEventData&) override { Hear("end"); }
};

class EventSystemTest : public EngineTest, public Overlay {
protected:
    EventSystemTest() { Step(); }
    static std::string Heard() { return text::Join(std::exchange(heard, {}), ", "); }

    Finger finger{*this};
};

TEST_F(EventSystemTest, ATapReachesTheNearestAncestorThatListens) {
    auto& panel = Touchable<Listener>({0, 0, 200, 200}, nullptr, "panel");
    // The image listens to nothing, so a press on it goes up to the panel. Moving from the image
    // to bare panel is no exit, and the release still counts as a click.
    Touchable<Image>({0, 0, 50, 50}, &panel.GetTransform());
    finger.Press({10, 10});
    finger.MoveTo({100, 100});
    finger.Release();
    EXPECT_EQ(Heard(), "panel enter, panel down, panel up, panel click, panel exit");
    EXPECT_TRUE(EventSystem::Current()->IsPointerOverObject(0));
    finger.Drag({10, 10}, {300, 300}, 1);
    // Released outside the panel, the press still gets its up but no click.
    EXPECT_EQ(Heard(), "panel enter, panel down, panel exit, panel up");
    EXPECT_FALSE(EventSystem::Current()->IsPointerOverObject(0));
}

TEST_F(EventSystemTest, ADragPastTheThresholdLetsGoOfTheButtonInside) {
    auto& list = Touchable<Draggable>({0, 0, 200, 200}, nullptr, "list");
    Touchable<Listener>({0, 0, 50, 50}, &list.GetTransform(), "row");
    finger.Press({10, 10});
    // Nine pixels from the press is still a tap in the making; the next move makes it 11 and
    // starts the drag.
    finger.MoveTo({19, 10});
    EXPECT_EQ(Heard(), "row enter, list enter, row down");
    finger.MoveTo({21, 10});
    finger.Release();
    // The row gets its up as soon as the list starts to drag, and no click. It still receives the
    // drop, being the object under the finger.
    EXPECT_EQ(Heard(), "list begin, row up, list drag, row drop, list end, row exit, list exit");
}

TEST_F(EventSystemTest, AHandlerTakesAPointerOver) {
    Touchable<Listener>({0, 0, 50, 50}, nullptr, "skill");
    Touchable<Draggable>({100, 0, 50, 50}, nullptr, "stick").takesOver = true;
    finger.Drag({10, 10}, {110, 10}, 1);
    // The stick never gets a down, and the skill that was pressed gets no up, because the press
    // changed hands on entering.
    EXPECT_EQ(Heard(), "skill enter, skill down, skill exit, stick enter, stick begin, stick drag, stick drop, stick end, stick up, stick exit");
}

TEST_F(EventSystemTest, AHandlerMayHideItsOwnObjectOnRelease) {
    Touchable<Listener>({0, 0, 100, 100}, nullptr, "under");
    auto& stick = Touchable<Listener>({0, 0, 50, 50}, nullptr, "stick");
    stick.hidesOnRelease = true;
    finger.Click({10, 10});
    // Hidden during its own release, the stick gets neither click nor exit, and the next click
    // reaches what lay beneath.
    EXPECT_EQ(Heard(), "stick enter, stick down, stick up");
    EXPECT_FALSE(stick.Owner().ActiveSelf());
    finger.Click({10, 10});
    EXPECT_EQ(Heard(), "under enter, under down, under up, under click, under exit");
}

TEST_F(EventSystemTest, AWorldCanvasIsTouchedThroughItsEventCamera) {
    Camera& eye = SceneObject::Create("Eye").AddComponent<Camera>();
    Canvas& world = PlainControls::MakeOverlay("World", 0);
    world.SetRenderMode(RenderMode::WorldSpace);
    world.SetWorldCamera(eye);
    world.GetTransform().SetPosition({0, 0, 5});
    // A canvas of 100 units at this scale is one world unit wide, so it ends 0.5 from its middle
    // and the click at 0.6 misses.
    world.GetTransform().SetLocalScale(Vector3(0.01f));
    world.GetRectTransform().SetSizeDelta({100, 100});
    auto& sign = Touchable<Listener>({0, 0, 100, 100}, &world.GetTransform(), "sign");
    Step();
    const Vector2 middle(eye.WorldToScreenPoint({0, 0, 5}));
    finger.Click(middle);
    EXPECT_EQ(Heard(), "sign enter, sign down, sign up, sign click, sign exit");
    EXPECT_EQ(sign.pressCamera, &eye);
    finger.Click(Vector2(eye.WorldToScreenPoint({0.6f, 0, 5})));
    EXPECT_EQ(Heard(), "");
}

TEST_F(EventSystemTest, FingersAreApartAndACancelledOneDoesNotClick) {
    Touchable<Listener>({0, 0, 50, 50}, nullptr, "a");
    Touchable<Listener>({100, 0, 50, 50}, nullptr, "b");
    Finger(*this, 1).Press({10, 10});
    Finger(*this, 2).Click({110, 10});
    // Finger 1 is still down while finger 2 completes its click. Cancelling it brings up and exit,
    // but no click.
    Input::Post(FingerEvent{1, TouchPhase::Canceled, {10, 10}});
    Step();
    EXPECT_EQ(Heard(), "a enter, a down, b enter, b down, b up, b click, b exit, a up, a exit");
}

TEST_F(EventSystemTest, ADesktopMouseHoversAndOnlyItsLeftButtonPresses) {
    Environment::Get().platform = Platform::Windows;
    auto& button = Touchable<Button>({0, 0, 50, 50});
    // The button destroys its own object inside its click handler, so the event system must not
    // touch it afterwards.
    button.onClick.Connect([&] { button.Owner().DestroyImmediate(); });
    // Turns false once the object is destroyed, which makes it the sign that a click was
    // delivered.
    const Ref<Button> alive = button;
    finger.MoveTo({10, 10}, 9);
    EXPECT_TRUE(EventSystem::Current()->IsPointerOverObject());
    EXPECT_EQ(button.TargetGraphic()->Tint(), button.Colors().highlightedColor);
    Input::Post(MouseButtonEvent{MouseButton::Right, true});
    Input::Post(MouseButtonEvent{MouseButton::Right, false});
    Step(2);
    EXPECT_TRUE(alive);
    finger.Click({10, 10});
    EXPECT_FALSE(alive);
}

TEST_F(EventSystemTest, HitsAreSortedByCameraLayerAndOrder) {
    SortingLayers::Define({"Back", "Default"});
    const auto cover = [](const char* name, int order) -> Canvas& {
        Canvas& made = PlainControls::MakeOverlay(name, order);
        made.Owner().AddComponent<Image>();
        return made;
    };
    cover("high", 5);
    cover("low", 1);
    cover("back", 9).SetSortingLayerName("Back");
    Canvas& filmed = cover("filmed", 99);
    filmed.SetRenderMode(RenderMode::ScreenSpaceCamera);
    filmed.SetWorldCamera(SceneObject::Create().AddComponent<Camera>());
    Step();
    for (const RaycastResult& hit : EventSystem::RaycastAll({50, 50})) heard.push_back(hit.object->Name());
    // Overlay canvases come before the one filmed by a camera, whatever its order of 99. Among
    // them the layer decides first, so back is behind low despite 9 against 1, and the order
    // counts within a layer.
    EXPECT_EQ(Heard(), "high, low, back, filmed");
}

}  // namespace
}  // namespace noxa::test
