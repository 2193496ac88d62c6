/*
 * Drives the Lua tween helpers on live interface objects and compares the animated values at
 * chosen moments with numbers worked out from the easing. The fixture shares one rect between C++
 * and Lua, scripts start tweens on it or on further components, and Step moves time on, by a given
 * length where a fraction of a tween matters. Callbacks report through Note, which Notes reads
 * back, and refused calls show up through LuaError. Init changes settings that the tweens after it
 * depend on, so the order within a test matters.
 */
#include "engine/anim/animator.h"
#include "engine/gui/controls/scroll_view.h"
#include "engine/gui/controls/slider.h"
#include "engine/gui/layout/layout_element.h"
#include "engine/gui/text/sdf_text.h"
#include "engine/nav/nav_mesh_agent.h"
#include "support/content.h"
#include "support/ui/scripted_controls_test.h"

namespace noxa::test {
namespace {

using namespace testing;

class TweenHelperTest : public ScriptedControlsTest {
protected:
    // The rect member has its own initialiser, so it exists before this body hands it to Lua.
    TweenHelperTest() {
        SetGlobal("rect", rect);
        RunLua("T, V2, V3 = TweenHelper, Engine.Vector2.New, Engine.Vector3.New; T.Init(nil, true, nil, 200, 50)");
    }

    RectTransform& rect = RectTransform::Create("Target");
};

TEST_F(TweenHelperTest, ADelayedEasedMoveCompletesOnceWithItsOwnTable) {
    // The callback compares with rawequal, so an equal copy of the table would note false.
    // Auto-kill is off because the finished tween is replayed below.
    RunLua(R"(
        local own = {}
        move = T.SetEase(T.SetDelay(T.DoMoveLinear(rect, V3(8, 0, 0), 1), 0.5), 5)
        T.SetAutoKill(move, false)
        T.OnComplete(move, function(given) Note(rawequal(given, own)) end, own))");
    // One second less the 0.5 s delay is half of the run, and ease 5 turns a half into a quarter:
    // 0.25 of 8 is 2.
    Step(4, 0.25);
    EXPECT_EQ(rect.Position().x, 2);
    Step(9, 0.25);
    EXPECT_EQ(Notes(), "true");

    RunLua("T.ReplayTween(move)");
    // A replay waits out the delay again. These two steps just use up its 0.5 s, so x is still at
    // the start.
    Step(2, 0.25);
    EXPECT_EQ(rect.Position().x, 0);
    RunLua("T.StopTween(move, true); T.Play(move); T.ReplayTween(move); move:Restart()");
    Step(9, 0.25);
    EXPECT_EQ(rect.Position().x, 8);
    EXPECT_EQ(Notes(), "true");
}

TEST_F(TweenHelperTest, ATargetMayDieButMustBeAliveAtTheCall) {
    RunLua("T.OnComplete(T.DoScale(rect, 2, 1), Note, 'done'); T.DoPunchUp(rect, 1, 1)");
    Step(10);
    // Both tweens are under way here. The 40 steps that follow give them time to finish, so an
    // empty note shows that a lost target does not count as completion.
    rect.Owner().DestroyImmediate();
    Step(40);
    EXPECT_EQ(Notes(), "");
    EXPECT_NE(LuaError("T.DoScale(rect, 2, 1)"), "");
    EXPECT_NE(LuaError("T.DoScale(nil, 2, 1)"), "");
}

TEST_F(TweenHelperTest, InitSetsHowLostTargetsAreReportedAndRecycles) {
    // Starts a tween under the given settings, destroys its target in mid-run and returns the log
    // lines written by the step after that. The count taken before that step cuts off what was
    // logged earlier.
    const auto loseTarget = [&](const std::string& init) {
        SceneObject& doomed = SceneObject::Create();
        SetGlobal("doomed", doomed.GetTransform());
        RunLua(init + "; T.DoScale(doomed, 2, 1)");
        Step();
        doomed.DestroyImmediate();
        const int before = std::ssize(log.Lines());
        Step();
        // Held in a local so that both iterators below belong to the same vector.
        const std::vector<std::string> lines = log.Lines();
        return std::vector(lines.begin() + before, lines.end());
    };
    EXPECT_THAT(loseTarget("T.Init(nil, true, 0, 200, 50)"), IsEmpty());
    EXPECT_THAT(loseTarget("T.Init(nil, nil, 1, 200, 50)"), ElementsAre(HasSubstr("ended with its target")));
    // With false as the second argument the lost target is reported even at level 0, which was
    // silent with true. Level 2 is silent too, and 3 is refused.
    EXPECT_THAT(loseTarget("T.Init(nil, false, 0, 200, 50)"), ElementsAre(HasSubstr("target was destroyed")));
    EXPECT_THAT(loseTarget("T.Init(nil, nil, 2, 200, 50)"), IsEmpty());
    EXPECT_THAT(LuaError("T.Init(nil, nil, 3, 200, 50)"), HasSubstr("not a log level"));

    // A recycled tween starts with none of the settings of the one whose place it takes, and an old handle does not
    // reach it.
    RunLua(R"(T.Init(true, true, 0, 4, 4)
        kept = T.DoLocalPosition(rect, V3(9, 0, 0), 0.25)
        T.SetDelay(T.SetEase(T.DoScale(rect, 1, 0.25), 1), 1)
        T.StopTween(T.DoScale(rect, 3, 0.25))
        collectgarbage())");
    // Three seconds let the move and the delayed scale finish, so that their places can be taken
    // again; the third tween was stopped at once.
    Step(12, 0.25);
    // From 2 to 1 with ease 1 the scale is 1.5 after half of the second. A leftover 1 s delay
    // would keep it from moving yet, and a Pause that reached it through the old handle would hold
    // it.
    RunLua("T.SetEase(T.DoScale(rect, 2, 1, 1), 1); T.Pause(kept); kept:Restart()");
    Step(2, 0.25);
    EXPECT_EQ(rect.LocalScale().x, 1.5f);
    EXPECT_EQ(rect.LocalPosition().x, 9);
}

TEST_F(TweenHelperTest, EachHelperMovesItsValueWithItsEasing) {
    SceneObject& object = rect.Owner();
    SetGlobal("image", object.AddComponent<Image>());
    SetGlobal("element", object.AddComponent<LayoutElement>());
    SetGlobal("slider", object.AddComponent<Slider>());
    SetGlobal("text", Box({}).Owner().AddComponent<SdfText>());
    SetGlobal("agent", SceneObject::Create().AddComponent<NavMeshAgent>());
    ScrollView& view = PlainControls::MakeScrollView(Box({0, 0, 100, 100}));
    // Larger than the 100 by 100 view in both directions, so there is room to scroll on either
    // axis.
    view.content->SetSizeDelta({400, 500});
    SetGlobal("view", view);
    // Makes room for the slider row, which heads for 4.6 and, in whole numbers, shows 2 half-way
    // and 5 at the end.
    RunLua("slider.maxValue = 10");

    // The value at the call, half-way and at the end. The default easing is three quarters there half-way.
    const std::tuple<const char*, const char*, Vector3> cases[] = {
        {"DoFillImage(image, 0.2, 1, 1)", "image.fillAmount", {0.2f, 0.6f, 1}},
        {"DoFillAmount(image, 0, 1)", "image.fillAmount", {1, 0.5f, 0}},
        {"DoLocalPosition(rect, V3(4, 0, 0), 1)", "rect.localPosition.x", {0, 3, 4}},
        {"DoLocalPosMoveBy(rect, V3(2, 0, 0), 1)", "rect.localPosition.x", {4, 5, 6}},
        {"DoRectAnchoredPosition(rect, V2(0, 8), 1)", "rect.anchoredPosition.y", {0, 6, 8}},
        {"DoSetRectSizeDelta(rect, V2(4, 4), V2(8, 8), 1)", "rect.sizeDelta.x", {4, 7, 8}},
        {"DoSizeDeltaMoveBy(rect, V2(4, 0), 1)", "rect.sizeDelta.x", {8, 11, 12}},
        {"DoAnchorSize(rect, V2(0.9, 1), 1)", "rect.anchorMax.x + rect.sizeDelta.x", {12.5f, 0.8f, 0.9f}},
        {"DoScale(rect, 2, 6, 1)", "rect.localScale.z", {2, 5, 6}},
        {"DoPunchScale(rect, 1, 1.5, 2)", "rect.localScale.z", {1, 3, 1.5f}},
        {"DoValue(slider, 4.6, 1, true)", "slider.value", {0, 2, 5}},
        {"DoTextMeshFade(text, 0, 1)", "text.color.a + text.color.r", {2, 1.25f, 1}},
        {"DoNavSpeed(agent, 2, 8, 1, nil, 4)", "agent.speed", {2, 5, 8}},
        {"DoPreferredHeight(element, 4, 8, 1)", "element.preferredHeight", {4, 7, 8}},
        {"DoLayoutElementMinWidth(element, 4, 8, 1)", "element.minWidth", {4, 7, 8}},
        {"DoLayoutElementMinHeight(element, 4, 8, 1)", "element.minHeight", {4, 7, 8}},
        {"DoScrollRectVerticalNormalizedPosition(view, 1, 0, 1)", "view.normalizedPosition.y", {1, 0.25f, 0}},
        {"DoScrollRectHorizontalNormalizedPosition(view, 0, 1, 1)", "view.normalizedPosition.x", {0, 0.75f, 1}},
        {"DoPunchUp(rect, 4, 2)", "rect.localPosition.y", {8, 4, 4 - 4 * 7.5625f / 9}},
    };
    // The rows build on each other and must keep their order: DoLocalPosition leaves x at 4, where
    // DoLocalPosMoveBy starts. Sums check two values at once; the fade's 1.25 is alpha 0.25 plus
    // an untouched red of 1. In the last row, which lasts 2 s, the moments are 0.5 s apart: y is
    // at 4 after the first, then a third of the way through a bounce to 0, which has taken 7.5625
    // / 9 of the 4.
    for (const auto& [call, value, expected] : cases) {
        RunLua(std::string("T.") + call);
        for (int moment = 0; moment < 3; ++moment) {
            // Checked before the step, so moment 0 sees what the call itself has set, with no time
            // gone by.
            EXPECT_NEAR(Eval<float>(value), expected[moment], 1e-4) << call << " at " << moment;
            Step(2, 0.25);
        }
    }
}

TEST_F(TweenHelperTest, AnAgentsSpeedDrivesItsRunAnimationWithinLimits) {
    SceneObject& runner = Spawn(R"({"components": [{"type": "NavMeshAgent"}, {"type": "Animator", "controller": {
        "type": "AnimatorController", "parameters": [{"name": "runactionspeed", "kind": "Float"}], "states": [{"name": "Run"}]}}]})");
    SetGlobal("runner", runner);
    // The animation speed is the agent's speed over the last argument, held between 0.1 and 1.5: 8
    // / 4 is cut to 1.5, 0.2 / 4 is raised to 0.1, and a divisor of 0 gives 0.1 as well. The first
    // pair names its type so that the plain braces after it can take it.
    for (const auto& [arguments, expected] :
         {std::pair("8, 0, animator, 4", 1.5f), {"0.2, 0, animator, 4", 0.1f}, {"3, 0, animator, 0", 0.1f}}) {
        RunLua(
            Format("local animator = runner:GetComponent('Animator'); "
                   "T.DoNavSpeed(runner:GetComponent('NavMeshAgent'), 1, {0})",
                   arguments));
        Step();
        EXPECT_EQ(runner.GetComponent<Animator>()->GetFloat("runactionspeed"), expected) << arguments;
    }
}

TEST_F(TweenHelperTest, AThrowRestsForHalfItsPause) {
    // Of the 1 s, 0.2 s is set aside as pause. The rest is split into 0.4 s up and 0.4 s down,
    // with 0.1 s at the top between them, so the rect lands after 0.9 s.
    RunLua("T.DoThrowUp(rect, 8, 1, 0.2)");
    std::vector<float> heights;
    for (int tenth = 0; tenth < 9; ++tenth) {
        Step(1, 0.1);
        heights.push_back(rect.LocalPosition().y);
    }
    // The rise covers 1 - (1 - t)^3 of the height: a quarter of the way through, 0.578125 of 8 is
    // 4.625. The fall mirrors it.
    EXPECT_THAT(heights, Pointwise(FloatNear(1e-3), {4.625f, 7.f, 7.875f, 8.f, 8.f, 7.875f, 7.f, 4.625f, 0.f}));
}

}  // namespace
}  // namespace noxa::test
