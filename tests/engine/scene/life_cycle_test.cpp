/*
 * Checks the order in which components hear of their life, and how transforms keep up with changes
 * of placement. Probe appends each handler call to the shared trace and then runs the onEvent
 * hook, through which a test can interfere from inside that handler. A test acts, steps frames if
 * it needs them, and compares the text that Taken hands over and clears. MoveCounter does the same
 * for moves, with counts in place of text.
 */
#include "engine/scene/scene.h"
#include "support/engine_test.h"

namespace noxa::test {
namespace {

// Entries end in a space. The text outlives a single test's objects, so a test that does not care
// about the events of creation calls Taken once to drop them.
std::string trace;
std::function<void(Component&, std::string_view)> onEvent;

class Probe final : public Component {
    void Note(std::string_view event) {
        // Written before the hook runs, because the hook may destroy this probe or throw; nothing
        // of the probe is touched afterwards.
        trace += Format("{0}.{1} ", Name(), event);
        if (onEvent) onEvent(*this, event);
    }
    // At creation the probe must already be found on its object and count as active. Otherwise
    // another word gets into the trace and the comparison fails.
    void OnCreate() override { Note(Owner().GetComponent<Probe>() && IsActiveAndEnabled() ? "create" : "unfindable"); }
    void OnEnable() override { Note("enable"); }
    void Start() override { Note("start"); }
    void Update() override { Note("update"); }
    void LateUpdate() override { Note("late"); }
    void OnDisable() override { Note(IsActiveAndEnabled() ? "still-enabled" : "disable"); }
    void OnDestroy() override { Note("destroy"); }
    void OnApplicationQuit() override { Note("quit"); }
};

/// Counts the moves that it hears of.
class MoveCounter final : public Component {
public:
    void OnCreate() override { WatchTransform(); }
    void OnTransformChanged() override {
        ++moves;
        // Counted for the whole class, since a counter that was destroyed can no longer be asked.
        if (!IsAlive()) ++strayMoves;
    }
    int moves = 0;
    static inline int strayMoves = 0;  // Heard by one that was destroyed.
};

struct LifeCycle : EngineTest {
    // Runs before the base class is torn down, so a hook that captured a test's locals is never
    // called after they are gone.
    ~LifeCycle() override { onEvent = nullptr; }
    static Probe& Make(const char* name, Transform* parent = nullptr) {
        return SceneObject::Create(name, parent).AddComponent<Probe>();
    }
    static std::string Taken() { return std::exchange(trace, {}); }
};

TEST_F(LifeCycle, HandlersRunInOrderAndDestructionWaitsForTheEndOfTheFrame) {
    const Ref<Probe> a = Make("a");
    const std::unordered_map<Ref<Probe>, int> byProbe{{a, 7}};
    EXPECT_EQ(Taken(), "a.create a.enable ");
    Step();
    a->SetEnabled(false);
    a->SetEnabled(true);
    EXPECT_EQ(Taken(), "a.start a.update a.late a.disable a.enable ");

    // The sooner of the two requests wins: the delay of 10 does not hold back the plain call,
    // which takes effect at the end of the next frame.
    a->Owner().Destroy(10);
    a->Owner().Destroy();
    Step(2);
    EXPECT_EQ(Taken(), "a.update a.late a.disable a.destroy ");
    EXPECT_FALSE(a);
    // The reference must hash and compare as before although its probe is dead, or the entry could
    // not be found.
    EXPECT_EQ(byProbe.at(a), 7);
    EXPECT_THROW(a->Enabled(), Error);
}

TEST_F(LifeCycle, CreationWaitsForTheFirstActivationAndMayUndoIt) {
    SceneObject& root = SceneObject::Create("root");
    root.SetActive(false);
    Make("a", &root.GetTransform());
    Make("b", &root.GetTransform());
    EXPECT_EQ(Taken(), "");
    EXPECT_FALSE(SceneObject::Find("a"));

    onEvent = [](Component& self, std::string_view) {
        // Switched off during its own creation, "a" gets no enable and hence no disable, while its
        // sibling carries on.
        if (self.Name() == "a") self.Owner().SetActive(false);
    };
    root.SetActive(true);
    EXPECT_EQ(Taken(), "a.create b.create b.enable ");
    EXPECT_TRUE(SceneObject::Find("/root/b"));
}

TEST_F(LifeCycle, AnyHandlerMayDestroyTheTreeThatItIsIn) {
    for (const std::string fatal : {"create", "enable", "start", "update", "disable", "destroy"}) {
        const size_t before = ObjectTable::LiveCount();
        const Ref<SceneObject> root = SceneObject::Create("root");
        onEvent = [&](Component&, std::string_view event) {
            // The reference turns false once the root is destroyed, so later events of the same
            // tree do not destroy it twice.
            if (event == fatal && root) root->DestroyImmediate();
        };
        const Ref<Probe> probe = Make("a", &root->GetTransform());
        Step();
        // Brings on disable and destroy where nothing was fatal before. Only the probe's own
        // object is destroyed here, and the hook then takes the root from within that.
        if (probe) probe->Owner().DestroyImmediate();
        Step();
        EXPECT_EQ(ObjectTable::LiveCount(), before) << fatal;
        EXPECT_THAT(Taken(), testing::EndsWith("a.destroy ")) << fatal;
    }
}

TEST_F(LifeCycle, AnErrorInAHandlerNamesItsPlaceAndTheFrameGoesOn) {
    Make("a", &SceneObject::Create("root").GetTransform());
    Make("b");
    onEvent = [](Component& self, std::string_view event) {
        if (self.Name() == "a" && event == "update") throw Error("oops");
    };
    Step();
    // The throw ends this one update only: "b" is still updated, and "a" still gets its late
    // update in the same frame.
    EXPECT_THAT(trace, testing::HasSubstr("b.update a.late"));
    EXPECT_TRUE(log.TakeError("Probe on root/a: Error: oops"));
}

TEST_F(LifeCycle, ASingleLoadSparesKeptObjectsAndTheShutDownEndsThem) {
    Make("old");
    Make("kept").Owner().KeepAcrossScenes();
    Taken();
    Scenes::SceneLoaded().Connect([](Scene& scene, LoadSceneMode) { trace += scene.Name() + " "; });
    Scenes::Open("next", LoadSceneMode::Single);
    // Unloading the scene that was just opened on its own is refused.
    EXPECT_FALSE(Scenes::Unload(Scenes::Active()));
    ShutDown();
    // The old object is gone before the new scene is announced, so only the kept one hears of the
    // quit, ahead of its disable and destroy.
    EXPECT_EQ(Taken(), "old.disable old.destroy next kept.quit kept.disable kept.destroy ");
}

TEST_F(LifeCycle, ReparentingKeepsEitherTheWorldOrTheLocalPlacement) {
    Transform& parent = SceneObject::Create("parent").GetTransform();
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale(Vector3(2));
    Transform& child = SceneObject::Create("child").GetTransform();
    child.SetPosition({12, 0, 0});

    child.SetParent(&parent);
    // The world offset (2, 0, 0) becomes (0, 0, 1): the quarter turn lays the parent's z along
    // world x, and its scale of 2 halves the length.
    EXPECT_TRUE(Approximately(child.LocalPosition(), {0, 0, 1}));
    EXPECT_TRUE(Approximately(child.LossyScale(), Vector3(1)));
    child.SetHasChanged(false);
    parent.Translate({0, 1, 0});
    EXPECT_TRUE(child.HasChanged());
    EXPECT_THROW(parent.SetParent(&child), Error);
    // With false the local numbers are kept, so (0, 0, 1) now counts in the world.
    child.SetParent(nullptr, false);
    EXPECT_TRUE(Approximately(child.Position(), {0, 0, 1}));
}

// Only those that asked hear of a move, of their object or of an ancestor, once until the placement is read again;
// one that is gone hears nothing, and takes nobody else with it.
TEST_F(LifeCycle, WatchersHearOfEachMoveUntilTheyAreGone) {
    Transform& root = SceneObject::Create("root").GetTransform();
    SceneObject& leaf = SceneObject::Create("leaf", &root);
    auto& first = leaf.AddComponent<MoveCounter>();
    // Sits between the two counters and never asks to hear of moves.
    leaf.AddComponent<Probe>();
    auto& second = leaf.AddComponent<MoveCounter>();
    Taken();
    leaf.GetTransform().LocalToWorld();  // Only a placement that is up to date tells of its next change.
    // The second change finds the placement already out of date, so the pair counts as one move.
    // The read at the end readies it for the next.
    const auto moveAndRead = [&](Transform& moved, float x) {
        moved.SetLocalPosition({x, 0, 0});
        moved.SetLocalPosition({x, 1, 0});
        leaf.GetTransform().LocalToWorld();
    };
    moveAndRead(root, 1);
    moveAndRead(leaf.GetTransform(), 2);
    EXPECT_EQ(first.moves, 2);
    EXPECT_EQ(second.moves, 2);

    first.DestroyImmediate();
    moveAndRead(root, 3);
    EXPECT_EQ(second.moves, 3);
    leaf.AddComponent<MoveCounter>();
    second.DestroyImmediate();
    moveAndRead(root, 4);
    // Added after the third move, it hears only the fourth, and hears it although a watcher ahead
    // of it has just been removed.
    EXPECT_EQ(leaf.GetComponent<MoveCounter>()->moves, 1);
    EXPECT_EQ(MoveCounter::strayMoves, 0);
}

TEST_F(LifeCycle, TheWorldToLocalMatrixFollowsEveryChangeOfPlacement) {
    Transform& root = SceneObject::Create("root").GetTransform();
    Transform& middle = SceneObject::Create("middle", &root).GetTransform();
    Transform& leaf = SceneObject::Create("leaf", &middle).GetTransform();
    Transform& other = SceneObject::Create("other").GetTransform();
    other.SetLocalPosition({0, 0, 5});
    // The changes pile up: each works on the placement that those before it left behind.
    const std::pair<const char*, std::function<void(float)>> changes[] = {
        {"the root moves",
         [&](float amount) {
             root.SetLocalPosition({amount, 2, 3});
         }},
        {"the root turns",
         [&](float amount) {
             root.SetLocalEulerAngles({0, 30 * amount, 0});
         }},
        {"the middle grows",
         [&](float amount) {
             middle.SetLocalScale({amount, 1, 1});
         }},
        {"the leaf moves",
         [&](float amount) {
             leaf.SetPosition({amount, 0, 0});
         }},
        {"the middle moves over", [&](float amount) { middle.SetParent(amount == 1.5f ? &other : &root, false); }},
    };
    const Vector3 point{0.5f, -1, 2};
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change(1);
        EXPECT_TRUE(Approximately(TransformPoint(leaf.WorldToLocal(), leaf.TransformPoint(point)), point));
        // Now only the inverse is asked for between two changes.
        change(1.5f);
        // Leaves the inverse up to date without asking for the forward matrix. The next change
        // must still make it stale, or the point would not come back to where it started.
        leaf.WorldToLocal();
        change(2);
        EXPECT_TRUE(Approximately(TransformPoint(leaf.WorldToLocal(), leaf.TransformPoint(point)), point));
    }
}

}  // namespace
}  // namespace noxa::test
