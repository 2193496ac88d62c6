/*
 * Packs small files as LZMA containers, lists them in `absinfo.dat` and lets `DecompressManager`
 * unpack them while the engine steps. `Start` attaches the manager to a scene object; its progress
 * is then read through static methods. The marker `decompressed.record` ties the tests together:
 * it may appear once everything listed is unpacked, and a later start that finds it does no work.
 */
#include "engine/core/scope_exit.h"
#include "engine/os/environment.h"
#include "engine/os/files.h"
#include "engine/os/java/desktop_java.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_object.h"
#include "framework/app_const.h"
#include "launcher/extractor/decompress_manager.h"
#include "support/engine_test.h"
#include "support/programs.h"

namespace noxa::test {
namespace {

class Extractor : public EngineTest {
protected:
    Extractor() { log.IgnoreErrors("don!!!"); }

    /// Each file holds its own name. They go into the archive, and into the package's folder for other platforms.
    void Pack(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            const std::string container = Output({"xz", "--format=lzma", "-0", "-c", home.Write("source", name)});
            home.Write("assets/compressed/" + name, container);
            package.Write("compressed/" + name, container);
        }
        // Stored without compression, so each container lies in the archive byte for byte and can
        // be read from its offset. Running in the home folder makes the entry names begin with
        // `assets/`.
        Output({"zip", "-0", "-r", package / "package.zip", "assets"}, home.Path());
    }

    void Start(const std::string& list) {
        package.Write("absinfo.dat", list);
        SceneObject::Create().AddComponent<DecompressManager>();
    }

    bool HasMarker() const { return FileExists(DecompressManager::GetOutPath("decompressed.record")); }
    static std::string Extracted(const std::string& name) { return ReadTextFile(DecompressManager::GetOutPath(name)); }
};

class ExtractorOn : public Extractor, public testing::WithParamInterface<Platform> {};
INSTANTIATE_TEST_SUITE_P(, ExtractorOn, testing::Values(Platform::Android, Platform::IPhone));

TEST_P(ExtractorOn, UnpacksEveryListedFileAndLeavesAMarker) {
    Environment::Get().platform = GetParam();
    Pack({"uires/a.lang_en", "maps/b.assetbundle", "there.bin", "unlisted.assetbundle"});
    // Already in the output folder with other content, which the unpacking must leave alone.
    home.Write("data/game/there.bin", "kept");
    // The sizes are the lengths of the names, such as 18 for `maps/b.assetbundle`. The list also
    // has an extra field, a repeated line, and an entry after `end` that was never packed and
    // would fail the run if it were read.
    Start("maps/b.assetbundle|18\nuires/a.lang_en|15|x\nthere.bin|9\nthere.bin|9\nend\nnever.bin|1\n");
    DecompressManager::AddPriorTask("unlisted.bin");
    EXPECT_EQ(DecompressManager::GetMustDecompressProcess(), 0);
    StepUntil(&DecompressManager::IsDone);

    EXPECT_EQ(Extracted("uires/a.lang_en"), "uires/a.lang_en");
    EXPECT_EQ(Extracted("maps/b.assetbundle"), "maps/b.assetbundle");
    EXPECT_EQ(Extracted("there.bin"), "kept");
    EXPECT_EQ(Extracted("decompressed.record"), "\x01");
    // Packed but not listed: the answer is yes, since there is nothing to wait for.
    EXPECT_TRUE(DecompressManager::FileDecompressed("unlisted.assetbundle"));
    EXPECT_EQ(DecompressManager::GetMustDecompressProcess(), 1);

    if (GetParam() != Platform::Android) return;
    const auto offset = DecompressManager::GetAndroidOffset("there.bin");
    // The archive is an Android matter. The offset has to point at the container itself, behind
    // the entry's header.
    EXPECT_TRUE(package.Read("package.zip").substr(offset).starts_with(package.Read("compressed/there.bin")));
}

TEST_F(Extractor, AnEmptyListIsComplete) {
    Start("");
    StepUntil(&DecompressManager::IsDone);
    EXPECT_TRUE(HasMarker());
}

TEST_F(Extractor, TheMarkerSkipsEverything) {
    home.Write("data/game/decompressed.record", "\x01");
    // Nothing was packed, so acting on this list would fail.
    Start("missing.bin|1");
    Step();
    EXPECT_TRUE(DecompressManager::IsDone());
    EXPECT_EQ(DecompressManager::GetMustDecompressProcess(), 1);
}

TEST_F(Extractor, AMiniPackageIsDoneWithoutAMarkerUntilTheRestIsAskedFor) {
    const ScopeExit restore([old = AppConst::MiniApk1Version] { AppConst::MiniApk1Version = old; });
    AppConst::MiniApk1Version = "1";
    Pack({"font.assetbundle", "later.assetbundle"});
    Start("font.assetbundle|1\nlater.assetbundle|1");
    StepUntil(&DecompressManager::IsDone);
    EXPECT_TRUE(DecompressManager::FileDecompressed("font.assetbundle"));
    // A marker at this point would make the next start skip `later.assetbundle`.
    EXPECT_FALSE(HasMarker());
    DecompressManager::AddPriorTask("later.assetbundle");
    StepUntil([&] { return HasMarker(); });
}

TEST_F(Extractor, AFailureTellsThePlayerAndQuitsWithoutAMarker) {
    // Gives the archive some content, so what fails is the search for one file and not the opening
    // of the archive.
    Pack({"other.bin"});
    Start("missing.bin|1");
    StepUntil(&Application::QuitRequested);
    // A few more steps, in which neither the marker nor the finished state may still turn up.
    Step(5);
    EXPECT_TRUE(log.TakeError("unfindinzip"));
    EXPECT_EQ(DesktopJava::Get().CallsOf("ShowSystemDialog").at(0).args.at(0).AsString(), "need more space");
    EXPECT_FALSE(HasMarker());
    EXPECT_FALSE(DecompressManager::IsDone());
}

}  // namespace
}  // namespace noxa::test
