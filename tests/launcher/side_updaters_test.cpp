#include "engine/gui/rect_transform.h"
#include "engine/gui/text/text.h"
#include "engine/os/environment.h"
#include "engine/os/settings.h"
#include "engine/scene/scene_object.h"
#include "launcher/prefs.h"
#include "launcher/side/big_file_downloader.h"
#include "launcher/side/patch_list_manager.h"
#include "launcher/side/runtime_check.h"
#include "launcher/side/single_updater.h"
#include "support/engine_test.h"
#include "support/unruly_server.h"

namespace noxa::test {
namespace {

using testing::ElementsAre, testing::IsEmpty;
using Patch = PatchListManager::PatchInfo;
using SideUpdaters = EngineTest;

TEST_F(SideUpdaters, FindsTheCheapestChainOfPatches) {
    PatchListManager patches(home.Write("list", "1.0.1|1.0.2|10\nshort|line\n1.0.0|1.0.1|10|x\n1.0.0|1.0.2|25\n1.0.0|1.0.3|1\n"));
    EXPECT_THAT(patches.GetCriticalPatchList("1.0.0", "1.0.2"), ElementsAre(Patch{1000000, 1000001, 10}, Patch{1000001, 1000002, 10}));
    EXPECT_THAT(patches.GetCriticalPatchList("0.9.0", "1.0.2"), IsEmpty());

    patches.AddPatch("1.0.0", "1.0.1", 5'000'000'000);
    patches.Save();
    EXPECT_EQ(home.Read("list"), "1.0.1|1.0.2|10\n1.0.0|1.0.1|5000000000\n1.0.0|1.0.2|25\n1.0.0|1.0.3|1\n");
    EXPECT_THAT(PatchListManager(home / "list").GetCriticalPatchList("1.0.0", "1.0.2"), IsEmpty());
    EXPECT_TRUE(log.TakeError("Left nodes are not connected to begin node !!"));

    EXPECT_EQ(PatchListManager::VersionStringToValue("1.2"), 0);
    EXPECT_THROW(PatchListManager(home.Write("bad", "1.0.0|1.0.x|1")), Error);
}

class BigFile : public EngineTest {
protected:
    BigFile() {
        downloader.SetEnabled(false);
        downloader.url = server.Url("big");
        downloader.savePath = home.Write("big", "..........");
    }

    static std::string Record(char offset, char size, char written) {
        return {offset, 0, 0, 0, size, 0, 0, 0, written, 0, 0, 0};
    }

    void Fetch(const BigFileDownloader::threadParam& part) {
        Await(RunOnPool([&] { downloader.Worker(part); }));
    }

    UnrulyServer server;
    BigFileDownloader& downloader = SceneObject::Create().AddComponent<BigFileDownloader>();
};

TEST_F(BigFile, SizesTheFileUnlessItIsTooLong) {
    server.Serve("big", {.body = std::string(70, 'x')});
    Settings::Set("BigFileUrl", server.Url("big"));
    Settings::Set("BigFileSavePath", home / "big");
    downloader.SetEnabled(true);
    StepUntil([&] { return home.Read("big") == std::string(70, '\0'); });

    server.Serve("huge", {.body = "x", .headers = {{"Content-Length", "2147483648"}}, .omitLength = true});
    downloader.Begin(server.Url("huge"), home / "huge");
    StepUntil([&] { return downloader.fatalError.load(); });
    EXPECT_TRUE(log.TakeError("2147483648"));
    EXPECT_FALSE(home.Has("huge"));
}

TEST_F(BigFile, ResumesAPartFromAPlausibleRecord) {
    server.Serve("big", {.body = "0123456789"});
    home.Write("big.info0", Record(1, 4, 2));
    home.Write("big.info1", Record(6, 3, 99));
    Fetch({0, 1, 4});
    Fetch({1, 6, 3});
    EXPECT_EQ(home.Read("big"), "...34.678.");
    EXPECT_EQ(home.Read("big.info1"), Record(6, 3, 3));
    EXPECT_FALSE(downloader.fatalError);
}

TEST_F(BigFile, RefusesAWholeFileForARange) {
    server.Serve("big", {.body = "0123456789", .ignoreRange = true});
    Fetch({0, 5, 5});
    EXPECT_EQ(home.Read("big"), "..........");
    EXPECT_TRUE(downloader.fatalError);
    EXPECT_TRUE(log.TakeError("ignores ranges"));
}

Text& MakeText() { return RectTransform::Create("Text", nullptr).Owner().AddComponent<Text>(); }

TEST_F(SideUpdaters, TheSingleUpdaterReadsTheListThatItsFirstArgumentNames) {
    GP_SingleUpdater::EncodeUpdateList(home / "list", "http://a", "/b", {{"k", "v"}, {"empty", ""}});
    EXPECT_EQ(home.Read("list"), "http://a\n/b\nk\nv\nempty\n\n");
    GP_SingleUpdater updater{MakeText()};
    Environment::Get().commandLine = {"/bin/sh", home / "list"};
    updater.Start().Start();
    EXPECT_EQ(updater.ProgressInfo->GetText(), "");
    Environment::Get().commandLine = {"/bin/sh"};
    updater.Start().Start();
    EXPECT_EQ(updater.ProgressInfo->GetText(), "Args Error!");

    for (const char* list : {"u\nf\nkey\n", "u\nf\nk\n1\nk\n2\n"}) {
        std::string url, folder;
        GP_SingleUpdater::Entries entries;
        EXPECT_THROW(GP_SingleUpdater::DecodeUpdateList(home.Write("bad", list), url, folder, entries), Error);
    }
}

TEST_F(SideUpdaters, TheRuntimeCheckShowsThePreferenceAndTheVersionFile) {
    package.Write("version.json", "{}");
    GP_Prefs::SetString("HEHE", "before");
    auto& check = SceneObject::Create().AddComponent<GP_RuntimeTest>();
    check.output = MakeText();
    Step(3);
    EXPECT_EQ(check.output->GetText(), "Start:\nKey = before\n{}");
    EXPECT_EQ(GP_Prefs::GetString("HEHE"), "1.0.0");
}

}  // namespace
}  // namespace noxa::test
