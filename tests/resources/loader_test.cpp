/*
 * Drives the asset loader from request to release: the tests ask for assets, instances and raw
 * bundle requests by key, step the frames by hand, and check what arrives, what stays open and
 * what is logged. The fixture installs a few tiny bundles, so a request for Panel goes from the
 * plain name ui through the language variant to ui.eng, and on to shared, which holds the Icon
 * that Panel needs as a child. Listeners write into one vector that the fixture owns. The settings
 * belong to the loader itself, so a test sets them before the request they affect. How many frames
 * lie between a request and its expectation is part of what is tested.
 */
#include "support/resources/loader_test.h"

#include "engine/assets/bundle_cache.h"
#include "engine/core/hash.h"
#include "engine/os/paths.h"
#include "engine/scene/scene.h"
#include "resources/base/loader_settings.h"
#include "resources/base/patcher_log.h"
#include "resources/download/request.h"
#include "resources/loader/assets.h"
#include "resources/loader/bundles.h"
#include "resources/loader/instance.h"
#include "resources/loader/resource_manager.h"
#include "support/nginx.h"
#include "support/script/lua_fixture.h"

namespace noxa {
namespace {

using namespace testing;

/// Notes the name of what each call brings, "-" for nothing.
class Listener final : public GP_CallBack {
public:
    void Invoke(GP_Asset& asset) override { Note(asset.GetAsset()); }
    void Invoke(GP_Instance& instance) override { Note(instance.GetSceneObject()); }

    // Borrowed from the fixture, which outlives the test's listeners. Listen must set it before
    // the listener is added anywhere, because Note uses it unchecked.
    std::vector<std::string>* heard = nullptr;
    std::function<void()> then;

private:
    // Both overloads of Invoke end here. The name is noted before the follow-up runs, so the order
    // in the vector stays the order of the calls even when the follow-up starts another load.
    void Note(const Object* object) {
        heard->push_back(object ? object->Name() : "-");
        if (then) then();
        // Comes last because the follow-up belongs to this listener and must have returned before
        // the listener is given back. Its serial is 0 from then on.
        Release(*this);
    }
};

/// The panel's tag tells which source it came from.
test::Files Panel(const std::string& tag) {
    // Keys read asset@bundle, so the child makes ui depend on shared: a panel with its Icon child
    // shows that both bundles were open.
    return {{"Panel.template", R"({"name": "Panel", "tag": ")" + tag + R"(", "children": [{"template": "Icon@shared"}]})"}};
}
// The tests ask for this text as NOTE, so neither its folder, its extension nor its case matters
// in a key.
const test::Files kShared{{"Icon.template", R"({"name": "Icon"})"}, {"notes/Note.txt", "a note"}};

class Loader : public test::LoaderTest, public test::LuaRunner {
protected:
    Loader() {
        Await(GP_Debug::Initialize());
        // ui is now served from ui.eng, while shared and town have no such variant and are served
        // under their plain names.
        settings.CurrentVariant = ".eng";
        // Short enough to step through: an unused bundle is still open after four more frames and
        // gone after the fifth.
        settings.bundleUnloadDelayFrame = 5;
        Install({{"ui", Panel("chs")}, {"ui.eng", Panel("eng")}, {"shared", kShared}, {"town", {{"Town.scene", R"({"objects": []})"}}}});
    }

    std::shared_ptr<Listener> Listen(std::function<void()> then = {}) {
        const auto listener = GP_CallBack::Create<Listener>();
        listener->heard = &heard;
        listener->then = std::move(then);
        return listener;
    }
    // Remap turns the plain bundle name and an asset into the key of the bundle really in use, so
    // the tests need not spell out the variant.
    static GP_Bundles::Handle UiBundle() { return GP_Bundles::FindBundle(GP_Bundles::Remap("ui", "Panel")); }
    static GP_Assets::Handle Note(bool async = true) { return GP_Assets::Doload<TextAsset>("shared", "NOTE", async); }

    LoaderSettings& settings = LoaderSettings::Get();
    std::vector<std::string> heard;
};

TEST_F(Loader, AScriptGetsAnInactiveCloneOfItsLanguageWhoseBundlesCloseAfterTheDelay) {
    RunLua(R"(panel = GamePatcher.GP_Instance.DoInstance("ui", "Panel", true)
              assert(not panel.IsCompleted and panel.SceneObject == nil and GP_Instance.assetList.Count == 1)
              panel:OnCompleted(function() clone = panel.SceneObject end))");
    // The script sets clone inside its completion callback, so waiting for the variable also
    // proves that the callback ran.
    StepUntil([&] { return !Eval("clone").IsNil(); });
    const auto clone = Eval<Ref<SceneObject>>("clone");
    EXPECT_THAT(std::tuple(clone->Name(), clone->Tag(), clone->ActiveSelf()), FieldsAre("Panel", "eng", false));
    EXPECT_NE(clone->GetTransform().Find("Icon"), nullptr);
    EXPECT_THAT(LuaError("GP_Instance.DoInstance(1)"), HasSubstr("invalid arguments to method: GamePatcher.GP_Instance.DoInstance"));

    // This Ref does not keep the template alive. It turns false when the object is destroyed,
    // which is how the end of the test sees that closing the bundle took the original with it.
    const Ref<Object> original = GP_Assets::FindAsset("ui", "Panel", nullptr)->GetAsset();
    RunLua("GP_Instance.UnInstance(panel)");
    StepUntil([] { return UiBundle()->references == 0; });
    EXPECT_FALSE(clone);
    // The delay of 5 counts from the frame in which the references reached 0: both bundles are
    // open after 4 more steps and closed after one further step.
    Step(4);
    EXPECT_TRUE(Bundle::Find("ui") && Bundle::Find("shared"));
    Step();
    EXPECT_FALSE(Bundle::Find("ui") || Bundle::Find("shared") || original);
}

TEST_F(Loader, AnUnknownKeyAndADamagedBundleEachTellTheirListenersOnce) {
    const std::string path = "res/" + UiBundle()->fullName;
    std::string file = package.Read(path);
    // Flipping a single bit leaves the size as it was, so the damage shows in the content alone.
    file[file.size() / 2] ^= 1;
    package.Write(path, file);

    // Four ways to fail: an asset that no bundle lists, the damaged bundle, a text where an
    // instance needs a scene object, and an empty key.
    for (const char* key : {"Nothing@ui", "Panel@ui", "Note@shared", ""}) {
        heard.clear();
        const auto instance = GP_Instance::DoInstance(key, true);
        instance->AddCompletedListener(Listen());
        StepUntil([&] { return instance->curState == LoadState::Error; });
        // Added after the failure, and followed at once by UnInstance. It must still be told, so
        // the list holds one "-" from the listener before the failure and one from this one. The
        // three steps give a repeated call time to show up.
        instance->AddCompletedListener(Listen());
        GP_Instance::UnInstance(instance);
        Step(3);
        EXPECT_THAT(heard, ElementsAre("-", "-")) << key;
        EXPECT_THAT(GP_Instance::assetList(), Contains(instance));
    }
    EXPECT_TRUE(log.TakeError("重映射AssetBundle失败!\nui\tNothing"));
    EXPECT_TRUE(log.TakeError("No AssetBundle or load failed. Path = " + UiBundle()->fullName));
    log.TakeErrors();
}

TEST_F(Loader, AnAssetIsSharedAndItsListenersNeverRunAtOnce) {
    const auto note = Finish(Note());
    EXPECT_EQ(note->GetAsset<TextAsset>()->Text(), "a note");
    const auto listener = Listen();
    const int serial = listener->Serial();
    note->AddCompletedListener(listener);
    Step(2);
    EXPECT_THAT(heard, IsEmpty());

    // A listener added to a finished asset waits until that asset is requested again: two frames
    // passed in silence, and this request brings the call one frame later. It also takes a second
    // reference, which is why two unloads are needed below.
    EXPECT_EQ(Note(), note);
    Step();
    EXPECT_THAT(heard, SizeIs(1));
    EXPECT_EQ(listener->Serial(), 0);
    // Serials count up by one per listener created, so a released listener and a later one cannot
    // be mistaken for each other.
    EXPECT_EQ(Listen()->Serial(), serial + 1);

    const Ref<Bundle> open = note->Request()->AssetBundle;
    // Gives back the first of two references, so the asset stays. The second unload spells the key
    // as a pair, reaches the same entry and lets the asset go.
    GP_Assets::Unload("NOTE@shared");
    Step();
    EXPECT_NE(note->GetAsset(), nullptr);
    GP_Assets::Unload("shared", "NOTE");
    Step(2);
    EXPECT_EQ(note->GetAsset(), nullptr);
    Finish(Note());
    // Twice the unload delay. The bundle was asked for again before its delay had run out, so it
    // must still be the very same open bundle and not a reopened one.
    Step(10);
    EXPECT_EQ(note->Request()->AssetBundle.Get(), &*open);
}

TEST_F(Loader, AnAssetReleasedInFlightStillDeliversAndItsListenerMayRequestMore) {
    GP_Assets::Handle icon;
    const auto note = Note();
    // The follow-up starts a new load from inside the callback, which the loader must bear while
    // it is telling listeners. A third part in the key is ignored, so this is Icon from shared.
    note->AddCompletedListener(Listen([&] { icon = GP_Assets::Doload<SceneObject>("Icon@shared@ignored", true); }));
    // Drops the last reference while the load is under way. The load still runs to its end and
    // hands the listener a real asset, and the handle is unloaded afterwards.
    note->Release();
    Finish(note);
    EXPECT_THAT(heard, ElementsAre(Ne("-")));
    EXPECT_EQ(note->LoadState(), GP_Asset::EnumLoadState::Unload);
    EXPECT_NE(Finish(icon)->GetAsset(), nullptr);

    // Takes the count of an unloaded asset to 1 and back to 0. That must not give up the bundle a
    // second time, so the request behind icon still counts 1. One more release drops the count to
    // -1, which is logged.
    note->Retain();
    note->Release();
    Step();
    EXPECT_EQ(icon->Request()->references, 1);
    note->Release();
    EXPECT_TRUE(log.TakeError("Asset:NOTE References = -1"));
}

TEST_F(Loader, AnotherTypeAndASceneEndLoadedWithoutAnAssetOrAnError) {
    // A template asked for as text, and a scene, which is no asset object. Both end as finished
    // without an error, so a caller has to check the asset itself and not just the error state.
    for (const auto& asset : {GP_Assets::Doload<TextAsset>("Icon@shared", true), GP_Assets::Doload<Object>("Town@town", true)}) {
        EXPECT_EQ(Finish(asset)->GetAsset(), nullptr);
        EXPECT_FALSE(asset->IsError());
    }
    EXPECT_TRUE(GP_Bundles::HasBundle("town", "Town"));
}

TEST_F(Loader, ASynchronousRequestOpensItsBundlesAtOnceUnlessOneIsOnItsWay) {
    GP_Assets::Doload<Object>("Town@town", true);
    Step();
    // The same asset in other letter case, while its bundle is still opening. Even a synchronous
    // request then has to be stepped to its end.
    const auto late = GP_Assets::Doload<Object>("TOWN@town", false);
    EXPECT_FALSE(Finish(late)->IsError());

    // Nothing of ui is under way here, so the asset is there within the same expression, without a
    // step. The one child shows that shared was opened too.
    const auto* panel = GP_Assets::Doload<SceneObject>("Panel@ui", false)->GetAsset<SceneObject>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetTransform().ChildCount(), 1);
}

TEST_F(Loader, OnlySoManyBundlesOpenAtOnce) {
    // Panel needs ui and shared, so with a limit of 1 the second bundle has to wait for the first.
    // The count must fall back to 0, or later loads would find the place taken.
    settings.MaxABLoadingNum = 1;
    const auto panel = GP_Assets::Doload<SceneObject>("Panel@ui", true);
    Step();
    EXPECT_EQ(GP_Bundles::LoadingABNum(), 1);
    EXPECT_NE(Finish(panel)->GetAsset(), nullptr);
    EXPECT_EQ(GP_Bundles::LoadingABNum(), 0);
}

TEST_F(Loader, FindGivesAFreshHandleOfItsOwnWhateverTheKey) {
    const auto used = Finish(GP_Instance::DoInstance("Panel@ui", true));
    const auto first = GP_Instance::Find("Panel@ui"), second = GP_Instance::Find("Panel@ui");
    EXPECT_NE(first, second);
    for (const auto& handle : {first, second}) {
        EXPECT_NE(handle, used);
        EXPECT_EQ(handle->reference, 0);
        EXPECT_EQ(handle->curState, LoadState::Unload);
        EXPECT_EQ(handle->request, nullptr);
        EXPECT_EQ(handle->GetSceneObject(), nullptr);
    }
    EXPECT_THAT(GP_Instance::assetList(), ElementsAre(used));
}

TEST_F(Loader, AnInstanceGivenUpEarlyMakesNoCloneAndStillTellsItsListener) {
    // Given up before any frame has run, and again after one frame. In both cases the listener
    // hears "-" and the asset's reference count returns to 0.
    for (const int frames : {0, 1}) {
        const auto instance = GP_Instance::DoInstance("Panel@ui", true);
        instance->AddCompletedListener(Listen());
        Step(frames);
        GP_Instance::UnInstance(instance);
        Step();
        EXPECT_EQ(GP_Assets::FindAsset("ui", "Panel", nullptr)->References, 0);
    }
    EXPECT_THAT(heard, ElementsAre("-", "-"));
    EXPECT_THAT(GP_Instance::assetList(), IsEmpty());
}

TEST_F(Loader, AHandleWhoseCloneIsGoneReleasesItselfAndALateUnInstanceHarmsNobody) {
    const auto old = Finish(GP_Instance::DoInstance("Panel@ui", true));
    // Opening a scene in Single mode destroys the clone along with the old scene. The handle
    // notices within two frames and gives its bundle reference back by itself.
    Scenes::Open("next", LoadSceneMode::Single);
    Step(2);
    EXPECT_EQ(UiBundle()->references, 0);

    const auto fresh = Finish(GP_Instance::DoInstance("Panel@ui", true));
    // The old handle has already released itself, so this must not take a reference away from the
    // fresh one, which shares its key.
    GP_Instance::UnInstance(old);
    Step(2);
    EXPECT_EQ(old->reference, 0);
    fresh->AddCompletedListener(Listen());
    EXPECT_THAT(heard, ElementsAre("Panel"));
}

TEST_F(Loader, AResetServesNewContentAndOldHandlesDoNotDisturbIt) {
    // So long a delay keeps the old bundles from closing by themselves during the test.
    settings.bundleUnloadDelayFrame = 3000;
    // Holds ui without an .eng variant, so after the reset the same key leads to the plain bundle
    // and its tag "patched".
    Release patch = test::PackRelease({{"ui", Panel("patched")}, {"shared", kShared}});
    const auto old = Finish(GP_Instance::DoInstance("Panel@ui", true));
    const auto oldNote = Note();
    patch.Write(home / "data", {});
    Await(GP_ResourceManager::Init());
    EXPECT_FALSE(settings.IsLoadingLevel);
    EXPECT_EQ(old->GetSceneObject()->Tag(), "eng");
    EXPECT_NE(oldNote->GetAsset(), nullptr);

    const auto fresh = Finish(GP_Instance::DoInstance("Panel@ui", true));
    // The old handles are given back after new content is in use under the same keys. Neither the
    // fresh clone nor the new bundles may be touched by that.
    GP_Instance::UnInstance(old);
    GP_Assets::Unload(oldNote);
    settings.IsLoadingLevel = true;
    Step(5);
    EXPECT_EQ(fresh->GetSceneObject()->Tag(), "patched");
    EXPECT_TRUE(Bundle::Find("ui") && Bundle::Find("shared"));
}

TEST_F(Loader, AMissingManifestIsOnlyLoggedAndADamagedOneGivesWayToThePackages) {
    // Kept in memory because both copies are deleted next, and written back for the second half of
    // the test.
    const std::string shipped = package.Read("game/manifest.ini");
    std::filesystem::remove(package / "game/manifest.ini");
    std::filesystem::remove(home / "data/game/manifest.ini");
    Await(GP_ResourceManager::Init());
    EXPECT_TRUE(log.TakeError("Failed to load manifest.ini"));
    log.TakeErrors();

    const std::string damaged = "\x8f\xff\xff\xff\x7f";
    home.Write("data/game/manifest.ini", damaged);
    package.Write("game/manifest.ini", shipped);
    Await(GP_ResourceManager::Init());
    EXPECT_TRUE(log.TakeError("The data folder's manifest.ini cannot be read, so the package's is used"));
    log.TakeErrors();
    EXPECT_FALSE(settings.IsLoadingLevel);
    EXPECT_EQ(Finish(Note())->GetAsset<TextAsset>()->Text(), "a note");
    // Falling back to the package reads past the damaged file and leaves it as it was.
    EXPECT_EQ(home.Read("data/game/manifest.ini"), damaged);
}

TEST_F(Loader, InSimulateModeALoadEndsAtOnceWithoutAnAsset) {
    settings.SimulateMode = true;
    const auto note = Note();
    // Done without a single step, and with no request behind it, so code that reads Request() has
    // to expect null in this mode.
    EXPECT_TRUE(note->IsDone());
    EXPECT_EQ(note->Request(), nullptr);
}

TEST_F(Loader, ABundleRequestCanFetchFromTheNetworkAndLeavesNothingOpenWhenDropped) {
    // Serves the package folder itself, so the address leads to the same file that the loader
    // would read locally.
    const test::Nginx server(package.Path());
    const std::string url = server.Url("res/" + UiBundle()->fullName);
    for (const bool async : {true, false}) {
        const auto request = Finish(GP_Request::CreateCrc({}, {}, url, UiBundle()->crc)->RequestAssetBundle(async, false));
        request->AssetBundle->Unload(true);
    }
    // The request is dropped at once, while it may still be opening the local file. The final
    // check shows that it leaves no bundle open.
    GP_Request::CreateCrc({}, UiBundle()->localPath, {}, 0)->RequestAssetBundle(true, false);
    // 1 is not the file's checksum, so the download ends in a logged error and not in an open
    // bundle.
    Finish(GP_Request::CreateCrc({}, {}, url, 1)->RequestAssetBundle(true, false));
    EXPECT_TRUE(log.TakeError("GP_Request Exception = "));
    EXPECT_EQ(Bundle::Find("ui"), nullptr);
}

TEST_F(Loader, ABundleFromTheNetworkIsFetchedOncePerCrcUntilTheCacheIsCleared) {
    test::Nginx server;
    const std::string url = server.Url("ui.bundle");
    // Puts new content under the same address and returns its checksum, so the checksum is all
    // that tells the two versions apart.
    const auto publish = [&](const std::string& tag) {
        const Bytes file = test::PackBundle("ui", {{"title.txt", tag}});
        server.files.Write("ui.bundle", AsText(file));
        return Crc32(file);
    };
    const auto fetch = [&](uint32_t crc, bool async = true) {
        return Finish(GP_Request::CreateCrc({}, {}, url, crc)->RequestAssetBundle(async, false))->AssetBundle;
    };
    const auto title = [](Bundle& bundle) { return bundle.Load<TextAsset>("title")->Text(); };

    const uint32_t first = publish("first");
    // The first pass downloads, the second is served from the cache even though it is synchronous.
    // Unloading in between makes the second pass really open the bundle again.
    for (const bool async : {true, false}) {
        const Ref<Bundle> bundle = fetch(first, async);
        EXPECT_EQ(title(*bundle), "first");
        bundle->Unload(true);
    }
    EXPECT_EQ(server.Requests().size(), 1);

    const uint32_t second = publish("second");
    const Ref<Bundle> bundle = fetch(second);
    EXPECT_EQ(title(*bundle), "second");
    EXPECT_EQ(server.Requests().size(), 2);
    bundle->Unload(true);
    // This bundle is not unloaded, so it is the one still open when the cache is cleared.
    EXPECT_EQ(title(*fetch(second)), "second");
    EXPECT_EQ(server.Requests().size(), 2);

    // What is open keeps working when the cache goes.
    EXPECT_TRUE(BundleCache::Clear());
    EXPECT_FALSE(std::filesystem::exists(BundleCache::Folder()));
    EXPECT_EQ(Bundle::Find("ui")->Load<TextAsset>("title")->Text(), "second");
    // Closed first, so that the next fetch cannot use the open bundle and has to go back to the
    // server for its third request.
    Bundle::Find("ui")->Unload(true);
    EXPECT_EQ(title(*fetch(second)), "second");
    EXPECT_EQ(server.Requests().size(), 3);
}

}  // namespace
}  // namespace noxa
