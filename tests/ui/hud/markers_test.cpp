/*
 * Tests the markers that a HUD controller makes from templates and ties to nodes in the world. The
 * fixture loads a controller with two main types, gives it a camera, and defines a Lua Bind
 * callback that ties each new marker to a shared node. Tests then move node, camera or parent,
 * step a frame and read the marker. They also cover reuse after removal and the controller's count
 * of running coroutines, which has to return to zero however a creation ends.
 */
#include "engine/gfx/cameras/camera.h"
#include "engine/gui/canvas/canvas_group.h"
#include "engine/scene/template.h"
#include "support/ui/scripted_controls_test.h"
#include "ui/hud/hud_controller.h"

namespace noxa::test {
namespace {

using namespace testing;

class MarkersTest : public ScriptedControlsTest {
protected:
    MarkersTest() {
        // Main type 0 follows camera changes and has a second entry without a template; main type
        // 1 has the same plate but does not follow the camera.
        const Json content =
            Json::Parse(R"({"name": "Hud", "components": [{"type": "HudController", "DefaultBindParent": "#Hud",
            "HudMainTypeList": [{"NeedSyncCamera": true, "list": [{"template": "#Plate"}, {}]}, {"list": [{"template": "#Plate"}]}]}],
            "children": [{"name": "Plate", "active": false, "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"},
                {"type": "HudBase", "SyncPosition": true, "SyncRotation": true, "SyncScale": true, "CheckVisible": true,
                 "m_CanvasGroup": "#Plate", "m_BaseScale": 0.01}]}]})");
        hud = Instantiate(Template::Load(content, "test")).GetComponent<HudController>();
        hud->SetGameCamera(camera);
        SetGlobal("hud", hud);
        SetGlobal("node", node);
        // The offset of 2 upwards is why markers are expected at y = 2 while their node is at 0.
        RunLua("function Bind(_, _, made) marker = made; made:SetBindInfo(node, Engine.Vector3.New(0, 2, 0)) end");
    }

    // Relies on the callback having run by the time CreateStruct returns, since the global is read
    // straight after. A later call overwrites that global, so keep the returned reference.
    HudBase& Create(int mainType = 0) {
        RunLua(Format("assert(hud:CreateStruct({0}, 0, Bind))", mainType));
        return *Eval<Ref<HudBase>>("marker");
    }

    Camera& camera = SceneObject::Create().AddComponent<Camera>();
    Transform& node = SceneObject::Create().GetTransform();
    Ref<HudController> hud;
};

TEST_F(MarkersTest, AMarkerFollowsFacesScalesAndHides) {
    hud->GetTransform().SetLocalScale(Vector3(2));
    camera.GetTransform().SetEulerAngles({0, 90, 0});
    node.SetPosition({20, 0, 0});
    HudBase& marker = Create();
    const Transform& transform = marker.GetTransform();
    EXPECT_EQ(marker.m_CanvasGroup->Alpha(), 0);
    // Even with position syncing off, the marker is placed once in its first frame; otherwise it
    // would appear at the wrong spot.
    marker.SyncPosition = false;
    Step();
    EXPECT_EQ(marker.m_CanvasGroup->Alpha(), 1);
    EXPECT_EQ(hud->CoroutineCount, 1);
    EXPECT_EQ(transform.Position(), Vector3(20, 2, 0));
    EXPECT_NEAR(transform.Forward().x, 1, 1e-5);
    // The size grows with distance to look constant, and the parent's scale is divided out: 20 *
    // 0.01 / 2 = 0.1.
    EXPECT_NEAR(transform.LocalScale().x, 0.1, 1e-5);

    // The camera looks along x, so this puts the node behind it and the marker must hide.
    node.SetPosition({-5, 0, 0});
    Step();
    EXPECT_EQ(marker.m_CanvasGroup->Alpha(), 0);
    EXPECT_EQ(hud->CoroutineCount, 0);
    // With a parent scaled to zero, plain division would make the scale infinite or not a number.
    hud->GetTransform().SetLocalScale({});
    Step();
    EXPECT_TRUE(std::isfinite(transform.LocalScale().x));
}

// A marker that has stood still for some frames still answers each thing that it is worked out from.
TEST_F(MarkersTest, AMarkerThatStoodStillFollowsWhateverMovesNext) {
    node.SetPosition({0, 0, 20});
    HudBase& marker = Create();
    const Transform& transform = marker.GetTransform();
    Step(3);
    ASSERT_EQ(transform.Position(), Vector3(0, 2, 20));
    const float scale = transform.LocalScale().x;

    // Two idle frames come first, so that a marker that skips work while nothing moves has begun
    // to skip. The changes add up from one call to the next.
    const auto stillThenCheck = [&](const char* what, auto change, auto holds) {
        Step(2);
        change();
        Step();
        EXPECT_TRUE(holds()) << what;
    };
    stillThenCheck(
        "the node",
        [&] {
            node.SetPosition({0, 0, 10});
        },
        [&] { return transform.Position() == Vector3(0, 2, 10); });
    // The node is now at depth 10, and moving the camera back by 10 restores the distance of 20
    // and with it the first scale.
    stillThenCheck(
        "the camera",
        [&] {
            camera.GetTransform().SetPosition({0, 0, -10});
        },
        [&] { return std::abs(transform.LocalScale().x - scale) < 1e-5f; });
    // Compares the world scale, which must not change: the local one has to shrink as the parent
    // grows.
    stillThenCheck(
        "the parent", [&] { hud->GetTransform().SetLocalScale(Vector3(4)); },
        [&] { return std::abs(transform.LossyScale().x - scale) < 1e-5f; });
    // Something else moves the marker itself here, and it must return to its node although no
    // input changed.
    stillThenCheck(
        "itself", [&] { marker.GetTransform().SetPosition({}); },
        [&] { return transform.Position() == Vector3(0, 2, 10); });
    stillThenCheck(
        "the offset",
        [&] {
            marker.SetBindInfo(node, {0, 3, 0});
        },
        [&] { return transform.Position() == Vector3(0, 3, 10); });
    stillThenCheck(
        "the turn",
        [&] {
            camera.GetTransform().SetEulerAngles({0, 90, 0});
        },
        [&] { return std::abs(transform.Forward().x - 1) < 1e-5f; });
}

TEST_F(MarkersTest, MarkersAreReusedOnceAndFollowTheCameraByType) {
    HudBase &first = Create(), &other = Create(1);
    EXPECT_FALSE(hud->RemoveStruct(1, 0, first) || hud->RemoveStruct(0, 7, first) || hud->RemoveStruct(0, 0, nullptr));
    first.RemoveSelf();
    // The second removal must do nothing. Were the marker stored twice, the two creations below
    // would both hand it out, and two owners would share it.
    first.RemoveSelf();
    EXPECT_FALSE(first.Owner().ActiveSelf());
    EXPECT_EQ(&Create(), &first);
    EXPECT_NE(&Create(), &first);

    hud->SetGameCamera(SceneObject::Create().AddComponent<Camera>());
    EXPECT_EQ(first.GameCamera(), hud->GameCamera());
    EXPECT_EQ(other.GameCamera(), &camera);
}

TEST_F(MarkersTest, TheCounterAlwaysComesDown) {
    // Lua's own error function serves as the callback, so calling it for an entry that makes no
    // marker would fail the test. An entry without a template and a negative index still return
    // true.
    RunLua(R"(
        assert(not hud:CreateStruct(2, 0, error) and hud:CreateStruct(0, 1, error) and hud:CreateStruct(0, -1, error))
        assert(hud.CoroutineCount == 0)
        hud:CreateStruct(0, 0, function() error("no plate") end)
        hud:CreateStruct(0, 0, function(_, _, made)
            assert(hud:RemoveStruct(made))
            Engine.Object.DestroyImmediate(made.gameObject)
        end))");
    EXPECT_THAT(log.TakeErrors(), ElementsAre(HasSubstr("no plate")));
    Step(2);
    EXPECT_EQ(hud->CoroutineCount, 0);
    Create();
    // Switching the controller off stops coroutines that would have lowered the count, so it must
    // be reset here without another frame.
    hud->Owner().SetActive(false);
    EXPECT_EQ(hud->CoroutineCount, 0);
}

TEST_F(MarkersTest, AnAdjustedNodeShowsOnlyInItsBandOfDepths) {
    // HudAdjust is given no camera here, so the tag is what marks this one as the main camera.
    camera.Owner().SetTag("MainCamera");
    Transform& shown = SceneObject::Create("Shown", &node).GetTransform();
    node.Owner().AddComponent<HudAdjust>().adjustNode = shown;
    // The order matters: 30 is shown at first, but not after 31 has hidden the node. Coming back
    // takes a smaller depth, as 20 shows.
    for (const auto& [depth, active] : {std::pair(30, true), {31, false}, {30, false}, {4, false}, {20, true}}) {
        node.SetPosition({0, 0, depth});
        Step();
        EXPECT_EQ(shown.Owner().ActiveSelf(), active) << depth;
    }
    EXPECT_FLOAT_EQ(shown.LocalScale().x, 0.1f);
}

}  // namespace
}  // namespace noxa::test
