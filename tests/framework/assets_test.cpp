/*
 * Loads levels and assets from small bundles that the fixture installs, and checks the outcome
 * from C++ and from Lua. Levels go through LevelLoadManager and single assets through
 * ResourceManager, and the reference count kept for an asset shows whether a closed level has let
 * go of it. Loading spreads over engine steps, so a test starts it and then steps until a progress
 * value, a callback or a weak reference shows that it is over.
 */
#include "engine/assets/bundle.h"
#include "engine/gfx/resources/picture.h"
#include "engine/gfx/resources/texture.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/scene/scene.h"
#include "framework/assets/level_load_manager.h"
#include "framework/assets/resource_manager.h"
#include "framework/util/util.h"
#include "resources/base/loader_settings.h"
#include "resources/download/download_package.h"
#include "resources/loader/bundles.h"
#include "support/framework/framework_test.h"

namespace noxa::test {
namespace {

class AssetsTest : public FrameworkTest {
protected:
    AssetsTest() {
        // The nav sources are boxes one unit high around their positions, so their tops lie at
        // -0.5 + 0.5 = 0 and 19.5 + 0.5 = 20. The ray and agent tests rely on these heights and on
        // area 4 of the upper box. The scene in "scene/broken" is JSON that ends after its first
        // brace, so parsing it must fail.
        Install({
            {"props",
             {{"Crate.template", R"({"name": "Crate"})"},
              {"wood.png", std::string(AsText(Picture(2, 2).EncodePng()))}}},
            {"scene/meadow",
             {{"Meadow.scene",
               R"({"objects": [{"name": "Ground", "components": [{"type": "NavMeshSurface", "data": "ways"}]}]})"},
              {"ways.nav", R"({"sources": [{"position": [0, -0.5, 0], "scale": [10, 1, 10]},
                                           {"position": [0, 19.5, 0], "scale": [10, 1, 10], "area": 4}]})"}}},
            {"scene/broken", {{"Broken.scene", "{"}}},
        });
        Boot();
        RunLua("assets, levels = ResourceManager.Instance, LevelLoadManager.Instance");
    }

    // Returns the level's record even when loading fails: a progress of 1 means that the attempt
    // has ended, not that it succeeded. The two extra steps are needed because isLoaded turns true
    // only after the progress has reached 1.
    LevelLoadManager::Level Load(const std::string& name, bool additive) {
        const auto level = levels.GetLevelInfo(name);
        levels.LoadLevel(name, additive);
        StepUntil([&] { return level->loadingProgress == 1; });
        Step(2);
        return level;
    }

    // The result of FindAsset is used unchecked, so the asset must already have an entry in the
    // bundle.
    static int References(const std::string& bundle, const std::string& asset) {
        return GP_Assets::FindAsset(bundle, asset, nullptr)->References;
    }

    // Member initialisers run before the constructor's body, so MakeMain() comes before Install()
    // and Boot(), and the comma makes it come before the first Instance().
    LevelLoadManager& levels = (MakeMain(), *LevelLoadManager::Instance());
    ResourceManager& assets = *ResourceManager::Instance();
};

TEST_F(AssetsTest, AnAdditiveLevelBringsItsCollidersAndTakesThemAway) {
    // GroundOn casts a ray of length 100 straight down from y = 50 and lets it hit one layer only,
    // so each surface is found on its own although one lies above the other. Adding 0.5 before the
    // floor rounds the height to the nearest integer.
    RunLua(R"(
        function GroundOn(layer)
            local mask = bit.lshift(1, Engine.Layers.NameToLayer(layer))
            local found, hit = Util.Raycast(Engine.Vector3.New(0.3, 50, 0.1), Engine.Vector3.New(0, -1, 0), nil, 100, mask)
            return found and hit.transform.name .. " " .. math.floor(hit.point.y + 0.5) or "nothing"
        end
        levels:LoadLevelAsync("Meadow", true, true)
        meadow = levels:GetLevelInfo("Meadow")
    )");
    StepUntil([&] { return Eval<bool>("meadow.loadingProgress == 1"); });
    Step();
    // Progress 1 comes before isLoaded: one step later the flag is still false, and the step after
    // that sets it.
    EXPECT_FALSE(Eval<bool>("meadow.isLoaded"));
    Step();
    EXPECT_TRUE(Eval<bool>("meadow.isLoaded"));
    EXPECT_EQ(Scenes::Active()->Name(), "Meadow");
    EXPECT_EQ(Eval<std::string>("GroundOn('NavMesh')"), "NavMeshRoot 0");
    EXPECT_EQ(Eval<std::string>("GroundOn('RideFlyNavMesh')"), "RideFlyNavMeshRoot 20");

    RunLua("levels:CloseLevelAsync('Meadow')");
    StepUntil([&] { return Eval<bool>("meadow.closingProgress == 1"); });
    EXPECT_FALSE(Eval<bool>("meadow.isLoaded or levels:SetActiveScene('Meadow')"));
    EXPECT_EQ(Eval<std::string>("GroundOn('NavMesh') .. GroundOn('RideFlyNavMesh')"), "nothingnothing");
    // The level held the only reference, so closing it brings the count back to 0.
    EXPECT_EQ(References("scene/meadow", "Meadow"), 0);
}

TEST_F(AssetsTest, ClosingASingleLevelKeepsItAndReleasesItsBundleOnce) {
    const auto meadow = Load("Meadow", false);
    // The asset request adds a second reference beside the level's own. The first close gives back
    // the level's, 2 - 1 = 1, and the second close must not take the one that belongs to the
    // asset.
    assets.DoloadAsset<Object>("scene/meadow", "Meadow");
    levels.CloseLevelAsync("Meadow");
    levels.CloseLevelAsync("Meadow");
    Step(3);
    EXPECT_TRUE(meadow->isLoaded && Scenes::Find("Meadow"));
    EXPECT_EQ(References("scene/meadow", "Meadow"), 1);
}

TEST_F(AssetsTest, ALevelThatCannotBeLoadedLeavesThePresentOneAlone) {
    const auto meadow = Load("Meadow", false);
    const size_t roots = Scenes::Active()->Roots().size();
    // "Nowhere" is in no bundle and "Broken" has a scene that cannot be parsed. Taking the errors
    // empties the log, so the second name has to report a failure of its own.
    for (const char* name : {"Nowhere", "Broken"}) {
        EXPECT_FALSE(Load(name, false)->isLoaded);
        EXPECT_FALSE(log.TakeErrors().empty());
        EXPECT_TRUE(meadow->isLoaded);
        EXPECT_EQ(Scenes::Active()->Roots().size(), roots);
    }
}

TEST_F(AssetsTest, AnAgentKnowsTheAreaThatLiesAhead) {
    Load("Meadow", true);
    auto& agent = SceneObject::Create().AddComponent<NavMeshAgent>();
    // The agent walks on the upper box, at y = 20, along a straight path of 6 units that lies
    // wholly in area 4. With the last argument true, a distance of 2 is refused and one of 20,
    // longer than the path, is accepted; with false, 2 is enough. The mask 1 << 0 never matches,
    // as it selects area 0.
    ASSERT_TRUE(agent.Warp({-3, 20, 0}) && agent.SetDestination({3, 20, 0}));
    EXPECT_TRUE(Util::IsOnSpecialNavMeshLayer(agent, -1, 2, 1 << 4, false));
    EXPECT_TRUE(Util::IsOnSpecialNavMeshLayer(agent, -1, 20, 1 << 4, true));
    EXPECT_FALSE(Util::IsOnSpecialNavMeshLayer(agent, -1, 2, 1 << 4, true));
    EXPECT_FALSE(Util::IsOnSpecialNavMeshLayer(agent, -1, 2, 1 << 0, false));
}

TEST_F(AssetsTest, AScriptGetsObjectsWithTheirSerialAndHandlesThroughItsOwnManager) {
    // With a callback, CreateSceneObject returns a serial that the callback receives again after
    // the object. Without one it returns a handle and reports it to CreateCallBack, which must be
    // the function set on `assets`; the other manager's raises an error. The texture is 2 wide and
    // the count of extra arguments is added to that, so a width of 2 also proves that none were
    // passed.
    RunLua(R"(
        serial = assets:CreateSceneObject("props", "Crate", function(...) got = {...} end)
        LuaHelper.GetResManager().CreateCallBack = function() error("the other manager's") end
        assets.CreateCallBack = function(handle) reported = handle end
        handle = assets:CreateSceneObject("props", "Crate")
        assets:DoloadTexture("props", "wood", function(texture, ...) width = texture.width + select("#", ...) end)
    )");
    StepUntil([&] { return Eval("got and reported and width").IsTruthy(); });
    RunLua("assert(#got == 2 and got[1].name == 'Crate' and got[2] == serial and serial > 0)");
    RunLua("assert(reported == handle and width == 2)");

    // The weak reference is taken before the release, as it is what shows when the clone has gone.
    const auto clone = Eval<GP_Instance::Handle>("handle")->weakReference;
    RunLua("assets:ReleaseSceneObject(handle)");
    StepUntil([&] { return !clone; });
}

TEST_F(AssetsTest, ACallbacksFailureIsLoggedAndTheNextStillRuns) {
    Value got;
    assets.DoloadAsset<Texture>("props", "wood", [](Object*, const Value&) { throw Error("careless"); });
    // A missing asset would store 0, which ends the wait and fails the comparison with 5 instead
    // of leaving the test stepping.
    assets.DoloadAsset<Texture>(
        "props", "wood", [&](Object* asset, const Value& param) { got = asset ? param : 0; }, 5);
    StepUntil([&] { return !got.IsNil(); });
    EXPECT_EQ(got, 5);
    EXPECT_TRUE(log.TakeError("[CS] LoadAssetCallBack.Invoke Error! \nException = Error: careless"));
}

TEST_F(AssetsTest, InSynchronousModeAnInstancesCallbackComesBeforeItsObject) {
    LoaderSettings::Get().AssetBundleAsyncMode = false;
    int serial = -1;
    // The optional tells a callback that never ran (empty) from one that ran with a null object,
    // which is what is expected here: the object itself only comes from Finish().
    std::optional<SceneObject*> got;
    const auto instance =
        assets.InstanceAsset("props", "Crate", serial, [&](SceneObject* object, int, const Value&) { got = object; });
    EXPECT_EQ(serial, 0);
    EXPECT_EQ(got, std::optional<SceneObject*>(nullptr));
    EXPECT_EQ(Finish(instance)->GetSceneObject()->Name(), "Crate");
}

TEST_F(AssetsTest, AnAssetIsNotInThePackWhileADependencyIsBeingDownloaded) {
    EXPECT_TRUE(assets.IfInPack("props", "Crate") && !assets.IfDownloading("props", "Crate"));
    EXPECT_FALSE(assets.IfInPack("", "Crate") || assets.IfDownloading("", "Crate"));

    // The bundle itself stays complete. A pending download on one dependency is enough to turn
    // both answers around.
    const auto dependency = std::make_shared<GP_Bundle>();
    dependency->backDownloadRequest = std::make_shared<GP_BackDownloadRequest>(std::make_shared<GP_FileListItem>());
    GP_Bundles::FindBundle(GP_Bundles::Remap("props", "Crate"))->dependencies.push_back(dependency);
    EXPECT_TRUE(!assets.IfInPack("props", "Crate") && assets.IfDownloading("props", "Crate"));
}

}  // namespace
}  // namespace noxa::test
