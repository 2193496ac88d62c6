/*
 * Checks the older bundle loader together with the table that maps bundles to their language
 * variants. The fixture writes the language settings and loads the table; Initialize() then adds
 * the manifest, which the loader needs before it accepts requests. Bundles are looked for in the
 * package folder and in the home folder, and operations finish only as the engine is stepped.
 */
#include "engine/assets/bundle_cache.h"
#include "engine/core/hash.h"
#include "engine/core/scope_exit.h"
#include "engine/scene/scene.h"
#include "framework/app_const.h"
#include "framework/assets/i18n_manager.h"
#include "framework/assets/legacy/resource_manager2.h"
#include "support/framework/framework_test.h"

namespace noxa::test {
namespace {

class LegacyBundlesTest : public FrameworkTest {
protected:
    // Both files must exist before LoadAbI18NInfo() reads them. The table lists the main bundle
    // for "fr" and "en" but b.assetbundle for "fr" only, and the line without a "|" is ignored.
    LegacyBundlesTest() {
        home.Write("data/game/config.ini", "LangCode = en");
        home.Write("data/game/abi18ninfo.txt",
                   "ui.v2/main.assetbundle|fr\nignored\nui.v2/main.assetbundle|en\nb.assetbundle|fr");
        I18NManager::LoadAbI18NInfo();
    }

    // The path decides where the loader finds the file, while the name is what Bundle::Find()
    // knows it by once it is open.
    static void Put(const TempFolder& folder, const std::string& path, const std::string& name, const Files& files) {
        folder.Write(path, AsText(PackBundle(name, files)));
    }

    // The manifest makes "ui.v2/main.assetbundle" depend on the fonts bundle, whose file is not
    // written here, so that a test can let the dependency arrive late.
    void Initialize() {
        Put(package, "Android.assetbundle", "android", {{"AssetBundleManifest.asset", R"({"type": "AssetBundleManifest",
            "dependencies": {"ui.v2/main.assetbundle": ["fonts.assetbundle"]}})"}});
        Run(*ResourceManager2::Initialize());
    }

    void Run(AssetBundleLoadOperation& operation) {
        StepUntil([&] { return operation.IsDone(); });
    }
};

TEST_F(LegacyBundlesTest, TheLanguageTableMapsOnlyWhatItLists) {
    // The language is "en", so the listed bundle gets the ending "lang_en", while b.assetbundle
    // keeps its name because only "fr" is listed for it.
    EXPECT_EQ(I18NManager::GetABI18NPath("ui.v2/main.assetbundle"), "ui.v2/main.lang_en");
    EXPECT_EQ(I18NManager::GetABI18NPath("b.assetbundle"), "b.assetbundle");
    EXPECT_EQ(I18NManager::GetMainAssetBundle("ui.v2/main.lang_en"), "ui.v2/main.assetbundle");
    // The dot in the folder "ui.v2" is not taken for the start of an ending, so the usual one is
    // added.
    EXPECT_EQ(I18NManager::GetMainAssetBundle("ui.v2/main"), "ui.v2/main.assetbundle");
    EXPECT_EQ(I18NManager::GetMainAssetBundle("StreamingAssets"), "StreamingAssets");

    EXPECT_TRUE(I18NManager::NeedOriginAB("b.assetbundle"));
    // With "fr" among the languages, b.assetbundle has a variant and the original is no longer
    // needed.
    I18NManager::SetLangCodes("en,fr");
    EXPECT_FALSE(I18NManager::NeedOriginAB("b.assetbundle"));
    EXPECT_TRUE(I18NManager::NeedOriginAB("ignored"));
}

TEST_F(LegacyBundlesTest, ABundleWaitsForItsDependencyAndClosesWithIt) {
    ResourceManager2::LoadAssetBundle("ui.v2/main");
    EXPECT_TRUE(log.TakeError("[AssetBundleManager] Please initialize"));
    Initialize();
    Put(package, "ui.v2/main.lang_en", "main", {{"title.txt", "shipped"}});
    Put(home, "data/game/ui.v2/main.lang_en", "main", {{"title.txt", "updated"}});

    // Both names lead to the same bundle, so it now counts two loads and needs two unloads.
    ResourceManager2::LoadAssetBundle("ui.v2/main.assetbundle");
    ResourceManager2::LoadAssetBundle("ui.v2/main.lang_en");
    AssetBundleLoadAssetOperationFull title("ui.v2/main", "title", TypeOf<TextAsset>());
    StepUntil([] { return Bundle::Find("main"); });
    Step(3);
    // The main bundle is open, but its dependency has no file yet, so the operation keeps waiting.
    EXPECT_FALSE(title.IsDone());
    // Unloading too early is refused with an error and does not lower the count; both later
    // unloads are still needed.
    ResourceManager2::UnloadAssetBundle("ui.v2/main", true);
    EXPECT_TRUE(log.TakeError("UnloadAssetBundleInternal faild"));

    Put(package, "fonts.assetbundle", "fonts", {{"a.txt", ""}});
    Run(title);
    // The copy in the home folder takes precedence over the one in the package.
    EXPECT_EQ(title.GetAsset<TextAsset>()->Text(), "updated");

    ResourceManager2::UnloadAssetBundle("ui.v2/main", true);
    EXPECT_TRUE(Bundle::Find("main") && Bundle::Find("fonts"));
    ResourceManager2::UnloadAssetBundle("ui.v2/main", true);
    EXPECT_FALSE(Bundle::Find("main") || Bundle::Find("fonts"));
}

TEST_F(LegacyBundlesTest, APersistentBundleOutlivesItsUnloadAndADamagedOneEndsItsOperation) {
    Initialize();
    Put(package, "cave.assetbundle", "cave", {{"cave.scene", R"({"objects": []})"}});
    ResourceManager2::PreLoadPersistAssetBundle("cave");
    AssetBundleLoadLevelOperation cave("cave", "cave", true);
    Run(cave);
    // The persistent entry is dropped, but the bundle and its scene stay open.
    ResourceManager2::UnloadPersistAssetBundle("cave", true);
    EXPECT_TRUE(Scenes::Find("cave") && Bundle::Find("cave"));
    EXPECT_EQ(ResourceManager2::GerPersistAssetBundle("cave"), nullptr);

    package.Write("bad.assetbundle", "no zip");
    ResourceManager2::LoadAssetBundle("bad");
    AssetBundleLoadLevelOperation bad("bad", "bad", true);
    // An operation on a bundle that cannot be opened must still finish, or this wait would not end
    // normally.
    Run(bad);
    EXPECT_TRUE(log.TakeError("[AssetBundleManager]"));
}

TEST_F(LegacyBundlesTest, InDebugModeStartingEmptiesTheCacheOfDownloadedBundles) {
    // DebugMode is static and would carry over into later tests. The capture copies the old value
    // now, before the loop changes it.
    const ScopeExit restore([debug = AppConst::DebugMode] { AppConst::DebugMode = debug; });
    const Bytes kept = PackBundle("kept", {{"note.txt", "kept"}});
    for (const bool debug : {false, true}) {
        // The bundle is stored afresh in each round, so the second does not depend on what the
        // first left. Starting keeps it with debug off and removes it with debug on.
        ASSERT_TRUE(BundleCache::Keep("http://127.0.0.1/kept.bundle", Crc32(kept), kept));
        AppConst::DebugMode = debug;
        Initialize();
        EXPECT_EQ(BundleCache::Find("http://127.0.0.1/kept.bundle", Crc32(kept)).has_value(), !debug) << debug;
    }
}

}  // namespace
}  // namespace noxa::test
