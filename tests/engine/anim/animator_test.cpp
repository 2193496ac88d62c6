/*
 * Checks animators against small JSON assets: how parameters, triggers and exit times choose the
 * state, how clips drive transforms and component fields, and when clip events reach the object's
 * components. The fixture builds a hero with an arm, a listener for events and an animator that
 * plays the hero controller. Tests set parameters, then let time pass by frames with Step, where
 * the expected numbers take a frame as 1/30 second, or by exact seconds with Advance. The last
 * tests read a bare track and load faulty assets.
 */
#include "engine/anim/animator.h"

#include "engine/audio/audio_source.h"
#include "engine/gfx/renderers/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "support/engine_test.h"
#include "support/imported.h"
#include "support/near.h"

namespace noxa {
namespace {

using test::IsAt;
using testing::ElementsAre;

// Track values are flat x, y, z triples, one for each time. The run clip makes its own progress
// readable: the arm's y equals the time within the round, and its turn is 360 degrees times that.
// Nothing in the fixture is called "tail", so that track has no target and must do no harm. The
// last two assets are broken on purpose: one leads to a state that does not exist, the other has
// two times but a single triple.
const test::Files kContent = {
    {"idle.asset", R"({"type": "AnimationClip", "loop": true, "length": 1})"},
    {"run.asset", R"({"type": "AnimationClip", "loop": true,
        "tracks": [{"path": "arm", "property": "Position", "times": [0, 1], "values": [10, 0, 0, 10, 1, 0]},
                   {"path": "arm", "property": "Rotation", "times": [0, 1], "values": [0, 0, 0, 0, 360, 0]},
                   {"path": "tail", "property": "Scale", "times": [0], "values": [2, 2, 2]}],
        "events": [[0.5, "Step", 2], [0, "Step", 1]]})"},
    {"attack.asset", R"({"type": "AnimationClip",
        "curves": [{"component": "AudioSource", "field": "volume", "curve": {"keys": [[0, 0, 1, 1], [1, 1, 1, 1]]}},
                   {"component": "AudioSource", "field": "mute", "curve": {"keys": [[0, 1, 0, 0]]}}],
        "events": [[1, "Say", "done"]]})"},
    {"hero.asset", R"({"type": "AnimatorController",
        "parameters": [["moving", "Bool"], ["pace", "Float", 1], ["hit", "Trigger"]],
        "states": [
            {"name": "idle", "clip": "idle", "transitions": [{"to": "run", "conditions": [["moving"]], "duration": 0}]},
            {"name": "run", "clip": "run", "speedParameter": "pace",
             "transitions": [{"to": "idle", "conditions": [["moving", "IfNot"]], "exitTime": 0.9, "duration": 0}]},
            {"name": "attack", "clip": "attack", "transitions": [{"to": "idle", "exitTime": 1, "duration": 0}]}],
        "anyState": [{"to": "attack", "conditions": [["hit"]], "duration": 0}]})"},
    {"astray.asset", R"({"type": "AnimatorController", "states": [{"name": "a", "transitions": [{"to": "b"}]}]})"},
    {"ragged.asset", R"({"type": "AnimationClip", "tracks": [{"times": [0, 1], "values": [1, 2, 3]}]})"},
};

// Writes down the clip events sent to its object. Both methods are registered by name, since the
// clips name the method to call, and both end in Hear, so numbers and texts share one list in
// order of arrival.
struct Ears final : Component {
    static void Describe(TypeBuilder<Ears>& type) {
        type.Method(
                "Step", [](Ears& self, int foot) { self.Hear(std::to_string(foot)); }, ByName)
            .Method("Say", &Ears::Hear, ByName);
    }

    void Hear(std::string what) {
        heard.push_back(std::move(what));
        // Runs after the entry is stored, so a callback can look at heard.back() to see which
        // event it is in.
        if (then) then();
    }

    std::vector<std::string> heard;
    std::function<void()> then;
};

class AnimatorTest : public test::EngineTest {
protected:
    AnimatorTest() { animator.SetController(content.Get<AnimatorController>("hero")); }

    std::string State() const { return animator.CurrentState().name; }

    test::Imported content{kContent};
    SceneObject& hero = SceneObject::Create("Hero");
    // The name and the parent matter: the clips find this transform by the path "arm" below the
    // animator's object.
    Transform& arm = SceneObject::Create("arm", &hero.GetTransform()).GetTransform();
    Ears& ears = hero.AddComponent<Ears>();
    Animator& animator = hero.AddComponent<Animator>();
};

TEST_F(AnimatorTest, ParametersAndExitTimesMoveItFromStateToState) {
    Step();
    EXPECT_EQ(State(), "idle");
    animator.SetBool(Animator::StringToHash("moving"), true);
    animator.SetFloat("pace", 0.5f);
    animator.SetFloat("unknown", 3);
    // 15 frames are 0.5 s, which a pace of 0.5 turns into a quarter of the clip: y is 0.25 and the
    // turn is 90 degrees, so forward points right.
    Step(15);
    EXPECT_THAT(arm.LocalPosition(), IsAt({10, 0.25f, 0}));
    EXPECT_THAT(arm.Forward(), IsAt(kRight));

    animator.SetFloat("pace", 1);
    Step(30);
    animator.SetBool("moving", false);
    // The clip stood at 0.25, and 30 frames at full pace brought it to 1.25. These 15 bring it to
    // 1.75, short of the exit at 0.9 of the second round; the next 7 reach about 1.98 and pass it.
    Step(15);
    EXPECT_EQ(State(), "run") << "it waits for the exit time of this round";
    Step(7);
    EXPECT_EQ(State(), "idle");
    EXPECT_THAT(arm.LocalPosition(), IsAt({})) << "what no clip drives goes back to rest";
}

TEST_F(AnimatorTest, ATriggerIsUsedUpAndCurvesDriveFields) {
    auto& source = hero.AddComponent<AudioSource>();
    animator.SetTrigger("hit");
    // Half of the one-second attack has played, so the volume curve, which rises evenly from 0 to
    // 1, reads 0.5.
    Step(15);
    EXPECT_FALSE(animator.GetBool("hit"));
    EXPECT_NEAR(source.volume, 0.5f, 1e-3f);
    EXPECT_TRUE(source.mute);

    animator.speed = 0;
    Step(60);
    EXPECT_EQ(State(), "attack");
    animator.speed = 2;
    // 10 frames at double speed add 0.67 to the 0.5 already played. That passes the end, so the
    // event at time 1 is still sent although the state is left in the same stretch, and mute
    // returns to its value at rest.
    Step(10);
    EXPECT_EQ(State(), "idle");
    EXPECT_FALSE(source.mute);
    EXPECT_THAT(ears.heard, ElementsAre("done"));
}

TEST_F(AnimatorTest, ACrossFadeBlendsAndCanBeInterruptedWithoutAJump) {
    animator.SetBool("moving", true);
    animator.CrossFade("run", 1);
    // 0.4 s into a fade of 1 s the run weighs 0.4, which takes x from 0 at rest to 4 of its 10.
    animator.Advance(0.4f);
    EXPECT_NEAR(arm.LocalPosition().x, 4, 1e-3f);
    animator.CrossFade("attack", 0.5f);
    // The interrupted fade runs on underneath: at 0.5 s it gives x = 5. The new fade is 0.1 of 0.5
    // s in, so 0.8 of that remains. Freezing the old fade at 4 would give 3.2 instead.
    animator.Advance(0.1f);
    EXPECT_NEAR(arm.LocalPosition().x, 5 * 0.8f, 1e-3f);
    animator.Advance(0.41f);
    EXPECT_FALSE(animator.IsInTransition());

    animator.CrossFade("dance", 0);
    EXPECT_TRUE(log.Contains("no state \"dance\""));
    EXPECT_EQ(State(), "attack");
}

TEST_F(AnimatorTest, EachEventReachesEveryComponentOnceARoundInEitherDirection) {
    Ears& second = hero.AddComponent<Ears>();
    animator.SetBool("moving", true);
    // The clock goes 0, 0.5, 1, 1, 2.25. An event counts on the step that lands on it and not
    // again when the next step starts there or has no length. The last step passes "2" at 1.5 and
    // "1" at 2.
    for (const float seconds : {0.f, 0.5f, 0.5f, 0.f, 1.25f}) animator.Advance(seconds);
    EXPECT_THAT(ears.heard, ElementsAre("1", "2", "1", "2", "1"));
    EXPECT_EQ(second.heard, ears.heard);

    ears.heard.clear();
    // Going back from 2.25 to 1.25 meets the event at 2 first, then the one at 1.5.
    animator.Advance(-1);
    EXPECT_THAT(ears.heard, ElementsAre("1", "2"));
}

TEST_F(AnimatorTest, AnEventMayTakeTheControllerAwayOrDestroyTheObject) {
    ears.then = [&] { animator.SetController(nullptr); };
    animator.SetBool("moving", true);
    Step(2);
    EXPECT_EQ(State(), "");

    int calls = 0;
    ears.then = [&] { ++calls, hero.DestroyImmediate(); };
    animator.SetController(content.Get<AnimatorController>("hero"));
    animator.SetBool("moving", true);
    // Three seconds hold several events, but the first one destroys the object, so the rest of
    // them must not be sent.
    animator.Advance(3);
    Step();
    EXPECT_EQ(calls, 1);
}

TEST_F(AnimatorTest, HidingRestartsItAndCullingSparesOnlyThePose) {
    animator.SetBool("moving", true);
    Step();
    animator.SetEnabled(false);
    animator.SetEnabled(true);
    // Disabling the component keeps its state, whereas deactivating the object below resets it.
    // The idle state after another step shows that the parameters are reset too, since a "moving"
    // still set would lead straight back to the run.
    EXPECT_EQ(State(), "run");
    hero.SetActive(false);
    hero.SetActive(true);
    Step();
    EXPECT_EQ(State(), "idle");

    hero.AddComponent<MeshRenderer>();
    animator.cullingMode = AnimatorCullingMode::CullUpdateTransforms;
    animator.SetBool("moving", true);
    ears.heard.clear();
    // 20 frames reach 0.67 of the run, past both events. They are heard although the arm is never
    // moved.
    Step(20);
    EXPECT_THAT(arm.LocalPosition(), IsAt({}));
    EXPECT_THAT(ears.heard, ElementsAre("1", "2"));
}

TEST_F(AnimatorTest, AFrameMovesEveryAnimatorOnAndEachWritesItsPoseBeforeItSendsItsEvents) {
    std::vector<Transform*> arms;
    std::vector<Animator*> others;
    for (int index = 0; index < 30; ++index) {
        SceneObject& other = SceneObject::Create("Other");
        arms.push_back(&SceneObject::Create("arm", &other.GetTransform()).GetTransform());
        others.push_back(&other.AddComponent<Animator>());
        others.back()->SetController(content.Get<AnimatorController>("hero"));
        others.back()->SetBool("moving", true);
    }
    animator.SetBool("moving", true);
    Step(3);

    // The event halfway through the run switches one of the others off, which then stays as it was.
    float armAtEvent = -1, playedAtEvent = 0, lastOfTheDisabled = 0;
    ears.then = [&] {
        // The event at the start of the run was sent before this callback was set; the check keeps
        // it to the one at 0.5.
        if (ears.heard.back() != "2") return;
        armAtEvent = arm.LocalPosition().y;
        playedAtEvent = animator.CurrentState().normalizedTime;
        // Read here instead of worked out, because the test leaves open how far the other animator
        // has come in this frame.
        lastOfTheDisabled = arms[7]->LocalPosition().y;
        others[7]->SetEnabled(false);
    };
    Step(15);
    EXPECT_NEAR(armAtEvent, playedAtEvent, 1e-4f);
    EXPECT_GT(armAtEvent, 0.4f);
    for (size_t index = 0; index < arms.size(); ++index) {
        const Vector3 expected = index == 7 ? Vector3(10, lastOfTheDisabled, 0) : arm.LocalPosition();
        EXPECT_THAT(arms[index]->LocalPosition(), IsAt(expected)) << index;
    }

    // Switched on again, it shows the pose of its own clock, with nothing kept of the frame in which it was stopped.
    ears.then = nullptr;
    others[7]->SetEnabled(true);
    Step();
    const float played = others[7]->CurrentState().normalizedTime;
    // normalizedTime counts whole rounds as well, so only its fraction matches the arm's y.
    EXPECT_THAT(arms[7]->LocalPosition(), IsAt({10, played - std::floor(played), 0}));
}

TEST(TransformTrackTest, ATrackReadsTheSameWhereverItWasReadLast) {
    const TransformTrack track{.times = {0, 1, 1, 3}, .values = {0, 0, 0, 10, 0, 0, 20, 0, 0, 40, 0, 0}};
    // Forwards in small and large steps, back to the start, past either end, and onto a key that comes twice.
    const std::pair<float, float> reads[] = {{0.5f, 5}, {0.75f, 7.5f}, {2, 30},    {0.25f, 2.5f}, {-1, 0},
                                             {5, 40},   {1, 20},       {1.5f, 25}, {0, 0},        {3, 40}};
    // Carried from one read to the next as the place of the last read, while the call without it
    // starts afresh. Both must agree however the times jump. At time 1 the later of the two keys
    // counts, giving 20, and time 2 lies halfway from there to 40.
    size_t key = 0;
    for (size_t index = 0; const auto& [time, x] : reads) {
        EXPECT_FLOAT_EQ(track.Evaluate(time, key).x, x) << index;
        EXPECT_FLOAT_EQ(track.Evaluate(time).x, x) << index++;
    }
}

TEST_F(AnimatorTest, FaultyContentIsReported) {
    using testing::HasSubstr, testing::ThrowsMessage;
    EXPECT_THAT([&] { content.Get<Asset>("astray"); }, ThrowsMessage<Error>(HasSubstr("no state \"b\"")));
    EXPECT_THAT([&] { content.Get<Asset>("ragged"); }, ThrowsMessage<Error>(HasSubstr("a value for each")));
}

}  // namespace
}  // namespace noxa
