/*
 * Checks which pieces of a streamed scene are present, hidden or unloaded as the camera moves, and
 * how their loading is spread over frames. A test usually adds its pieces, calls Open, declares
 * the camera ready, and then moves or turns the camera, steps some frames and looks the pieces up
 * by name. Limits such as LoadSpeedLimit, LevelDistances and MaxVisibleLayer belong to the
 * DS_SceneManager class and not to one manager, so the scripts set them there. Loads span several
 * frames, hence the waits before most checks.
 */
#include "engine/gfx/lighting/scene_lighting.h"
#include "engine/gfx/renderers/renderer.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "resources/base/loader_settings.h"
#include "resources/loader/assets.h"
#include "resources/loader/instance.h"
#include "streamed_scene.h"
#include "support/pixel_test.h"
#include "world/streaming/load_budget.h"
#include "world/streaming/simulate_manager.h"

namespace noxa {
namespace {

using testing::ElementsAre, testing::HasSubstr;
using StreamingTest = test::StreamedSceneTest;

/// For a "shed", whose renderer is its child "walls".
constexpr const char* kLit = R"("lightMapData": {"lightDatas": [[0, "walls", [1, 1, 0, 0]]]})";
/// A record without a path, which lights nothing.
constexpr const char* kLitWithoutPath = R"("lightMapData": {"lightDatas": [[0, "", [1, 1, 0, 0]]]})";

TEST_F(StreamingTest, LoadsTheLowLayersFirstAndTheOthersWithinTheirDistances) {
    test::OpenScreen(64, 64);
    // Distances count from the camera at z -5, and layers 1, 2 and 3 reach 60, 40 and 30. "House"
    // is about 50 away and comes, and so does "Cart" at about 15, but "Flower" is 38 away on layer
    // 3 and has to wait for the camera to come closer.
    AddPiece(0, "Ground", {0, 0, 0}, "shed", kLit);
    AddPiece(0, "FarAhead", {0, 0, 150}, "crate", kLitWithoutPath);
    AddPiece(0, "FarBehind", {0, 0, -150});
    AddPiece(1, "House", {5, 0, 45});
    // Pieces are numbered from 0 in the order they are added, so 3 is "House". The place (0, 2, 0)
    // is local to its "lid", which puts the chimney at (5, 2, 45).
    AddPiece(1, "Chimney", {0, 2, 0}, "crate", R"("virtualParent": {"pieceIndex": 3, "pathInParent": "lid"})");
    AddPiece(1, "Behind", {0, 0, -40});
    AddPiece(2, "Cart", {3, 0, 10});
    AddPiece(3, "Flower", {0, 0, 33});
    Open();
    RunLua("installs = 0 DS_SceneManager.OnLightmapDataChanged = function() installs = installs + 1 end");
    // Without a ready camera the manager reports that it is loading, but no piece appears however
    // many frames pass.
    Step(5);
    EXPECT_TRUE(Eval<bool>("manager.IsLoading"));
    EXPECT_FALSE(SceneObject::Find("Ground"));

    // The camera is named in the very frame in which it is declared ready, so it has not culled yet.
    RunLua("DS_SceneManager.ViewCamera = Engine.Camera.main");
    FinishLoading();
    EXPECT_TRUE(SceneObject::Find("Ground"));
    // Ground beyond every band stays while it is in view.
    EXPECT_TRUE(SceneObject::Find("FarAhead"));
    EXPECT_FALSE(SceneObject::Find("FarBehind"));
    // An index of -1 stands for no lightmap: the record with the empty path must not fall back to
    // the piece's own renderer.
    EXPECT_EQ(SceneObject::Find("FarAhead")->GetComponent<Renderer>()->lightmapIndex, -1);
    EXPECT_THAT(Find<Transform>("House/lid/Chimney").Position(), test::IsAt({5, 2, 45}));
    EXPECT_FALSE(SceneObject::Find("Behind"));
    // "Cart" is within range, but loading counts as finished before layer 2 has come.
    EXPECT_FALSE(SceneObject::Find("Cart"));

    AwaitPiece("Cart");
    EXPECT_FALSE(SceneObject::Find("Flower"));
    // The list is installed once its slot has loaded. How many notices that takes depends on how warm the loader is.
    EXPECT_GE(Eval<int>("installs"), 1);
    const auto& installed = SceneLighting::Current().lightmaps;
    ASSERT_EQ(installed.size(), 1u);
    ASSERT_TRUE(installed[0].color);
    EXPECT_EQ(installed[0].color->Name(), "baked");
    // The scene describes only the first of the three textures of a lightmap, so this one stays
    // empty.
    EXPECT_FALSE(installed[0].direction);
    // The lightmap is half red, a quarter green and no blue, so a surface lit by it shows the
    // channels in that order.
    const Color32 lit = test::PixelAt(32, 32);
    EXPECT_GT(lit.r, lit.g + 40);
    EXPECT_GT(lit.g, lit.b + 40);

    // From z 5 the flower is 28 away, inside the 30 of its layer.
    MoveCamera({0, 0, 5});
    const Ref<SceneObject> flower = AwaitPiece("Flower");
    // No frame is stepped before the check, so the setter itself must hide the piece.
    RunLua("DS_SceneManager.MaxVisibleLayer = 2");
    EXPECT_FALSE(flower->ActiveSelf());
    // The layer is allowed again, but its distance is now 10 and the flower is 28 away. The two
    // 99s are for layers that this scene does not have, and they do not turn up among the bounding
    // distances.
    RunLua("DS_SceneManager.MaxVisibleLayer = 3 DS_SceneManager.LevelDistances = {60, 40, 10, 99, 99}");
    Step(2);
    EXPECT_FALSE(flower->ActiveSelf());
    EXPECT_THAT(manager->boundingDistances, ElementsAre(10, 20, 40, 60));
    // Clearing the override brings back the scene's own 30, so the flower shows again. "Behind" is
    // 45 away at the camera's back and comes because it lies within the radius of 50, without
    // being in view.
    RunLua("DS_SceneManager.LevelDistances = nil DS_SceneManager.LoadRedius = 50");
    AwaitPiece("Behind");
    EXPECT_TRUE(flower->ActiveSelf());
}

TEST_F(StreamingTest, NoFrameStartsMoreLoadsThanTheBudgetInEitherLoaderMode) {
    for (int i = 0; i < 10; ++i) AddPiece(1, Format("Crate{0}", i), {0, 0, i});
    Open();
    LoaderSettings::Get().AssetBundleAsyncMode = false;
    RunLua("DS_SceneManager.LoadSpeedLimit[2] = 3 DS_SceneManager.IsCameraReady = true");
    size_t started = 0;
    float progress = 0;
    // The checks run at each evaluation of the condition. std::exchange stores the new figure and
    // returns the last one, so they compare neighboring frames: at most three more entries, and
    // progress that does not fall. The counts are unsigned, so a list that shrank would wrap
    // around and fail as well.
    StepUntil([&] {
        const size_t now = GP_Instance::assetList().size();
        EXPECT_LE(now - std::exchange(started, now), 3u);
        EXPECT_LE(std::exchange(progress, manager->m_LevelLoadingProgress), manager->m_LevelLoadingProgress);
        return progress == 1 && !manager->m_IsLoading;
    });
    EXPECT_EQ(SceneObject::FindAll<Renderer>().size(), 10u);
}

TEST_F(StreamingTest, TheBudgetShrinksWithTheFrameRateAndRecovers) {
    Application::SetTargetFrameRate(30);
    LoadBudget budget;
    // Steps one frame of the given length, refills, and counts how many units can be taken before
    // the budget is empty.
    const auto unitsAfterAFrameOf = [&](double seconds) {
        Step(1, seconds);
        budget.Refill(false, DS_SceneManager::LoadSpeedLimit);
        int units = 0;
        while (budget.Take()) ++units;
        return units;
    };
    // A new budget has nothing to give until its first refill.
    EXPECT_FALSE(budget.Take());
    // At a target of 30 a frame of 1/15 second is twice too long and leaves 71 units. A frame on
    // time then brings back ten, and one of two seconds cuts the budget down to 20.
    EXPECT_EQ(unitsAfterAFrameOf(1.0 / 15), 71);
    EXPECT_EQ(unitsAfterAFrameOf(1.0 / 30), 81);
    EXPECT_EQ(unitsAfterAFrameOf(2), 20);
    // A second refill in the same frame must add nothing, or several callers could exceed the
    // limit.
    budget.Refill(false, DS_SceneManager::LoadSpeedLimit);
    EXPECT_FALSE(budget.Take());
}

TEST_F(StreamingTest, AHiddenPieceWaitsThreeSecondsBeforeItUnloads) {
    AddPiece(1, "House", {0, 0, 10}, "shed", kLit);
    Open();
    RunLua("DS_SceneManager.AutoUnloadInstances = true");
    FinishLoading();
    const Ref<SceneObject> house = AwaitPiece("House");

    // The camera looks along z, so from z 200 the piece is behind it and far out of range. After
    // 30 steps it is hidden but still exists.
    MoveCamera({0, 0, 200});
    Step(30);
    EXPECT_FALSE(house->ActiveSelf());
    MoveCamera({0, 0, 0});
    // These 120 steps are more than the 100 that suffice to unload the piece below, so its coming
    // back into view must have ended the wait, not merely delayed it.
    Step(120);
    EXPECT_TRUE(house->ActiveSelf());

    MoveCamera({0, 0, 200});
    Step(100);
    EXPECT_FALSE(house);
    // With the piece its hold on the lightmap goes too. Loading it again must then install the
    // lightmap anew and give the renderer index 0.
    EXPECT_EQ(GP_Assets::FindAsset("props", "baked", nullptr)->References, 0);
    MoveCamera({0, 0, 0});
    EXPECT_EQ(AwaitPiece("House")->GetTransform().Find("walls")->Owner().GetComponent<Renderer>()->lightmapIndex, 0);
}

TEST_F(StreamingTest, AParentPieceIsActiveWhileItOrOneOfItsChildrenIsPresent) {
    test::OpenScreen(64, 64);
    AddPiece(1, "House", {0, 0, 35});
    // The culling sphere stands at (30, 0, 30) itself, not relative to the house. From the camera
    // that is about 41 degrees to the right, while the house is straight ahead, so turning the
    // camera can show either one alone.
    AddPiece(1, "Chimney", {30, 0, 30}, "crate", R"("virtualParent": {"pieceIndex": 0, "pathInParent": "lid"})");
    Open();
    FinishLoading();
    const Ref<SceneObject> house = AwaitPiece("House");
    const auto look = [&](float yaw) {
        SceneObject::Find("Camera")->GetTransform().SetEulerAngles({0, yaw, 0});
        Step(3);
    };

    // Only the chimney in view: the house was hidden before the chimney came.
    look(45);
    StepUntil([&] { return house->GetTransform().Find("lid/Chimney"); });
    const Ref<SceneObject> chimney = house->GetTransform().Find("lid/Chimney")->Owner();
    Step(3);
    // Being active in the hierarchy requires an active parent, so this also shows that the house
    // was woken for its chimney while out of view itself.
    EXPECT_TRUE(chimney->ActiveInHierarchy());
    look(0);
    EXPECT_TRUE(house->ActiveSelf());
    EXPECT_FALSE(chimney->ActiveSelf());
    look(45);
    EXPECT_TRUE(chimney->ActiveInHierarchy());
    // Neither in view: the house no longer stays for its chimney.
    look(-90);
    EXPECT_FALSE(chimney->ActiveSelf());
    EXPECT_FALSE(house->ActiveSelf());
}

TEST_F(StreamingTest, TearingDownInMidLoadGivesBackOnlyWhatWasTaken) {
    AddPiece(0, "First", {0, 0, 0}, "crate", kLit);
    AddPiece(0, "Second", {0, 0, 1});
    Open();
    // The test takes a reference of its own, so that the count at the end can tell a missing
    // release from one too many.
    const auto held = GP_Assets::Doload<Texture2D>("props", "baked", true);
    // One unit a frame lets a single load begin, so the limit can be set to 0 before the next one
    // starts.
    RunLua("DS_SceneManager.LoadSpeedLimit[2] = 1 DS_SceneManager.IsCameraReady = true");
    StepUntil([] { return !GP_Instance::assetList().empty(); });
    // From here on the lightmap, and the other piece, wait for their units in vain.
    RunLua("DS_SceneManager.LoadSpeedLimit[2] = 0");
    StepUntil([&] { return manager->lightPieces[0]->lightMaps[0]->CurrState() == DS_LoadState::LOADING; });
    // The manager is destroyed while its lightmap still waits for a unit. The limit is raised
    // first so that loads already asked for can run to their end.
    RunLua("DS_SceneManager.LoadSpeedLimit[2] = 1");
    manager->Owner().DestroyImmediate();

    StepUntil([&] { return GP_Instance::assetList().empty() && held->IsDone(); });
    // Only the test's own reference is left. A count of 0 would mean that the manager gave back a
    // reference it never had, and 2 that it kept one.
    EXPECT_EQ(held->References, 1);
    EXPECT_TRUE(held->GetAsset());
    EXPECT_EQ(Eval<int>("DS_SceneManager.Instances.Count"), 0);
}

TEST_F(StreamingTest, ACompletionMayOutliveItsScene) {
    AddPiece(0, "First", {0, 0, 0});
    Open();
    RunLua("DS_SceneManager.IsCameraReady = true");
    StepUntil([] { return !GP_Instance::assetList().empty(); });
    // Opening a scene in single mode takes the streamed one away while its load is under way. The
    // load must still end and leave the list, without putting its piece into the new scene.
    Scenes::Open("elsewhere", LoadSceneMode::Single);
    StepUntil([] { return GP_Instance::assetList().empty(); });
    EXPECT_FALSE(SceneObject::Find("First"));
}

TEST_F(StreamingTest, AnotherSceneFreezesItUntilItIsActivatedAgain) {
    AddPiece(1, "House", {0, 0, 10});
    Open();
    FinishLoading();
    // With another scene active the manager stops following the camera: the house stays although
    // the camera moves far past it.
    Scenes::SetActive(Scenes::Open("cave", LoadSceneMode::Additive));
    MoveCamera({0, 0, 200});
    Step(3);
    EXPECT_FALSE(Eval<bool>("manager.IsMainScene"));
    EXPECT_TRUE(SceneObject::Find("House"));
    // The camera has not moved since. The house goes now because the manager takes up its work
    // again and finds it out of range.
    Scenes::SetActive(manager->Owner().GetScene());
    Step(3);
    EXPECT_FALSE(SceneObject::Find("House"));
}

TEST_F(StreamingTest, AMissingAssetIsLoggedInDebugModeAndHoldsNothingUp) {
    // "green" is a material and not a template, so there is nothing to clone and the piece stays
    // empty.
    AddPiece(0, "Nothing", {0, 0, 0}, "green");
    // Its parent piece never gets an object, so it is attached to the transform that "parentTrans"
    // names.
    AddPiece(0, "Orphan", {0, 0, 1}, "crate", R"("virtualParent": {"pieceIndex": 0, "parentTrans": "#Streamer"})");
    Open();
    RunLua("DS_SceneManager.DebugMode = true");
    // This wait is a check in itself: if the empty piece counted as still loading, the progress
    // would not reach 1.
    FinishLoading();
    EXPECT_TRUE(SceneObject::Find("Streamer/Orphan"));
    const auto errors = log.TakeErrors();
    EXPECT_THAT(errors, testing::Contains("DS_VirualAsset >> Asset is null.\tAsset = null\tPrefab = null\t"
                                          "ABPath = props\tABName = green\tNeedCreate = True"));
    // Without the debug mode too, the scene, the piece and the asset are named.
    EXPECT_THAT(errors, testing::Contains(testing::MatchesRegex(
                            "In the scene .+, DS_SceneManager on Streamer: piece 0 on layer 0 stays empty, for its "
                            "asset \"green\" of the bundle props did not load")));
}

TEST_F(StreamingTest, AnUnsoundDescriptionIsRefusedAndLoadsAsAnEmptyOne) {
    // Each description breaks one rule: more spheres than the count states, a first piece numbered
    // 7, a layer without a distance, a negative layer, a piece that is its own parent, so that the
    // chain of parents has no end, and a lightmap slot with one texture entry in place of three.
    const std::pair<const char*, const char*> cases[] = {
        {R"("cullingSphereCount": 1, "scenePieces": [{"spheres": [[0, 0, 0, 1], [0, 0, 0, 1]]}])", "2 spheres, not 1"},
        {R"("scenePieces": [{"pieceIndex": 7}])", "misnumbered"},
        {R"("scenePieces": [{"layerIndex": 1}])", "has no distance"},
        {R"("scenePieces": [{"layerIndex": -1}])", "out of order"},
        {R"("scenePieces": [{"virtualParent": {"pieceIndex": 0}}])", "do not end"},
        {R"("lightPieces": [{"lightMaps": [{}]}])", "three entries"}};
    for (const auto& [members, fault] : cases) {
        auto* refused = test::Spawn(Format(R"({{"components": [{{"type": "DS_SceneManager", {0}}}]}})", members))
                            .GetComponent<DS_SceneManager>();
        Step(2);
        EXPECT_THAT(log.TakeErrors(), ElementsAre(HasSubstr(fault)));
        // A refused description counts as fully loaded, so that whatever waits for the progress is
        // not held up.
        EXPECT_EQ(refused->m_LevelLoadingProgress, 1);
        EXPECT_FALSE(refused->m_IsLoading);
    }
}

TEST_F(StreamingTest, SimulateModeBringsItsOwnCameraAndStreamsWhatTheSceneHolds) {
    // "Well" is streamed as the scene's own object, while the inactive "Mould" serves as a prefab
    // to be cloned.
    test::Spawn(R"({"name": "Level", "children": [{"name": "Well"}, {"name": "Mould", "active": false}],
        "components": [{"type": "DS_SimulateManager", "cullingSphereCount": 2, "syncMianCameraWithScene": false,
            "cameraMoveSpeed": 100, "scenePieces": [
            {"pieceIndex": 0, "spheres": [[0, 0, 9, 1]], "virtualAsset": {"asset": "#Well", "needCreate": true}},
            {"pieceIndex": 1, "spheres": [[0, 0, 9, 1]], "virtualAsset": {"prefab": "#Mould", "needCreate": true}}]}]})");
    DS_SceneManager::AutoUnloadInstances = true;
    // No frame has been stepped yet, so "Well" must be withdrawn during the spawn itself.
    EXPECT_FALSE(SceneObject::Find("Well"));
    // The leading slash asks for an object at the root of the scene. That is the clone, as the
    // original lies below "Level".
    const Ref<SceneObject> well = AwaitPiece("Well"), clone = AwaitPiece("/Mould");
    Step(5);

    // No release is posted, so the key stays down through all four steps.
    Input::Post(KeyEvent{KeyCode::W, true});
    Step(4);
    EXPECT_GT(Camera::Main()->GetTransform().Position().z, 100);
    // Both spheres at z 9 are now behind the camera. The scene's own object is only switched off,
    // while the clone is destroyed.
    EXPECT_FALSE(well->ActiveSelf());
    EXPECT_FALSE(clone);
}

}  // namespace
}  // namespace noxa
