/*
 * Checks that a cutscene fires its events by time, reverses them on a rewind, survives being
 * stopped by one of them, and poses actors from its shots. The fixture hangs cues below the
 * cutscene, and each cue notes its trigger or reversal in a shared list that TakeNotes empties, so
 * every check sees only what is new.
 */
#include "engine/anim/cutscene.h"

#include "engine/scene/scene_object.h"
#include "support/engine_test.h"

namespace noxa {
namespace {

using testing::ElementsAre;

struct Cue final : CutsceneActorEvent {
    void Trigger(SceneObject& who) override { note(Name() + " " + who.Name()); }
    void Reverse(SceneObject&) override { note("undo " + Name()); }

    std::function<void(std::string)> note;
};

class CutsceneTest : public test::EngineTest {
protected:
    CutsceneTest() {
        cutscene.duration = 1;
        // Added in the wrong order on purpose: events must go by their time, not by their place
        // among the children.
        AddCue("last", 1);
        AddCue("first", 0);
    }

    Cue& AddCue(std::string name, float time) {
        auto& cue = SceneObject::Create(std::move(name), &cutscene.GetTransform()).AddComponent<Cue>();
        cue.fireTime = time;
        cue.actor = hero;
        cue.note = [this](std::string what) { notes.push_back(std::move(what)); };
        return cue;
    }

    std::vector<std::string> TakeNotes() { return std::exchange(notes, {}); }

    SceneObject& hero = SceneObject::Create("Hero");
    Cutscene& cutscene = SceneObject::Create().AddComponent<Cutscene>();
    std::vector<std::string> notes;
};

TEST_F(CutsceneTest, EventsFireInOrderAndAgainAfterARewind) {
    AddCue("nobody's", 0.5f).actor = nullptr;
    cutscene.finished.Connect([this] { notes.push_back("finished"); });
    for (int showing = 0; showing < 2; ++showing) {
        cutscene.Play();
        // 40 frames are about 1.33 s, enough to pass the end at 1 s.
        Step(40);
        EXPECT_THAT(TakeNotes(), ElementsAre("first Hero", "last Hero", "finished"));
        EXPECT_FALSE(cutscene.IsPlaying());
        cutscene.SetRunningTime(0);
        EXPECT_THAT(TakeNotes(), ElementsAre("undo last", "undo first"));
    }

    cutscene.loop = true;
    cutscene.Play();
    // The wrap at 1 s undoes both cues, latest first, before the next round fires "first" again. A
    // looping cutscene does not report that it has finished.
    Step(35);
    EXPECT_THAT(TakeNotes(), ElementsAre("first Hero", "last Hero", "undo last", "undo first", "first Hero"));
}

TEST_F(CutsceneTest, AnEventMayStopTheCutscene) {
    auto& call = cutscene.Owner().AddComponent<CutsceneCall>();
    call.fireTime = 0.5f;
    call.onTrigger.storedListeners.push_back({&cutscene, "Stop"});
    cutscene.Play();
    Step(1, 0.3);
    cutscene.duration = 2;
    // The jump passes the call at 0.5, which stops the cutscene and takes it back to 0. The rest
    // of the jump is dropped, so "last" at 1 never fires. The duration was raised first so that
    // 1.5 lies within it.
    cutscene.SetRunningTime(1.5f);
    Step(60);
    EXPECT_THAT(TakeNotes(), ElementsAre("first Hero", "undo first"));
    EXPECT_EQ(cutscene.RunningTime(), 0);
}

TEST_F(CutsceneTest, TheLatestShotPosesTheActor) {
    const auto slide = [](float from, float to) -> AnimationClip& {
        auto& clip = Create<AnimationClip>();
        clip.tracks = {{.times = {0, 0.2f}, .values = {from, 0, 0, to, 0, 0}}};
        clip.Finish();
        return clip;
    };
    // Listed with the later shot first, so the start time has to decide.
    cutscene.shots = {{hero.GetTransform(), slide(10, 12), 0.6f}, {hero.GetTransform(), slide(1, 3), 0.1f}};
    // At 0.2 the early shot is halfway from 1 to 3; at 0.5 it is over and holds 3; at 0.7 the
    // later one is halfway from 10 to 12. Back at 0, before either shot, the actor returns to
    // rest.
    for (const auto& [time, x] : {std::pair{0.2f, 2}, {0.5f, 3}, {0.7f, 11}, {0, 0}}) {
        cutscene.SetRunningTime(time);
        EXPECT_NEAR(hero.GetTransform().Position().x, x, 1e-3f) << time;
    }
}

}  // namespace
}  // namespace noxa
