/*
 * Runs the background downloader against local servers that can answer wrongly, stall or serve
 * nothing. Files are offered by adding an item to a shared file list and a reply to the server;
 * the downloader is then initialised and started, and frames are stepped until a log line, an
 * event or an item's flag shows the outcome. Initialisation has to come before the start, and the
 * list must be filled before it. Since workers run beside the main thread, the tests wait for a
 * condition instead of a fixed number of frames wherever a transfer is involved.
 */
#include "resources/download/back_download.h"

#include "engine/core/hash.h"
#include "engine/core/text.h"
#include "resources/base/loader_settings.h"
#include "resources/base/patcher_log.h"
#include "resources/base/path_sets.h"
#include "resources/loader/instance.h"
#include "resources/types.h"
#include "support/nginx.h"
#include "support/resources/loader_test.h"
#include "support/script/lua_fixture.h"
#include "support/unruly_server.h"

namespace noxa {
namespace {

using namespace testing;
using Item = GP_FileListItem;

class BackDownload : public test::LoaderTest, public test::LuaRunner {
protected:
    BackDownload() {
        RegisterResourceTypes(TypeRegistry::Get());
        Await(GP_Debug::Initialize());
        // The downloader and the test share this list, so a finished download can be seen on the
        // very items that Offer returns.
        LoaderSettings::Get().CacheFileList = list;
        list->SetAutoSaveState(true, GP_Define::C().FileListPath);
        package.Write("game/microcfg.txt", "");
    }

    /// Lists and serves a missing runtime file whose content is its path.
    Item& Offer(const std::string& path, int priority = 16, int flags = 0) {
        // Offering a path again replaces its item, so a reference from an earlier call no longer
        // belongs to the list.
        const auto item = list->Content[path] = std::make_shared<Item>();
        item->R = path;
        item->V = "1";
        item->S = Item::kForRuntime | flags;
        item->SetPriority(priority);
        // Length, checksum and hash all describe the body served below, so an untouched offer
        // downloads correctly. Tests that need a failure change one of them or the reply.
        item->L = path.size();
        item->C = Crc32(AsBytes(path));
        item->Sha256 = ToHex(Sha256::Of(AsBytes(path)));  // As the version's signed hash list gives it.
        server.Serve("1/" + path, {.body = path});
        return *item;
    }
    void Initialize(std::vector<std::string> mirrors) {
        Await(GP_BackDownload::InitializeAsync(home / "data/", std::move(mirrors), ".eng", ".chs"));
    }
    static void Start(uint32_t workers, uint32_t filesEach) {
        GP_BackDownload::SetParallelNum(workers, filesEach);
        GP_BackDownload::StartDownload();
    }
    std::vector<std::string> Fetched() const {
        std::vector<std::string> paths;
        // Drops the leading "/1/", which is the slash, the version and another slash, and leaves
        // the path as the list has it.
        for (const auto& request : server.Requests()) paths.push_back(request.path.substr(3));
        return paths;
    }

    test::UnrulyServer server;
    const std::shared_ptr<GP_FileListHandle> list = std::make_shared<GP_FileListHandle>();
};

TEST_F(BackDownload, FetchesTheBaseThenARequestedPackageThenTheRestAndSaysSoOnce) {
    Offer("res/01/0001.chs", 30);
    Offer("video/videocg_0.mp4", 20);
    Offer("res/02/0002.chs", 40);  // It has a twin in the current language.
    Offer("res/02/0002.eng", 40);
    Offer("res/03/0003.chs", 50);
    // From here on the offers cover the special cases. The base file comes first in spite of its
    // priority of 60. The existing one, the one of the highest priority value, the one in another
    // language and the one not meant for runtime are not fetched.
    Offer("res/04/0004.chs", 60, Item::kInBaseResource);
    Offer("res/05/0005.chs", 16, Item::kExisted);
    Offer("res/06/0006.chs", GP_Define::MaxPriority);
    Offer("res/07/0007.kor");
    Offer("res/08/0008.chs").SetForRuntime(false);
    list->SaveToFile();
    // Kept so that the saved list can be compared byte by byte after the download.
    const std::string before = home.Read("data/filelist.json");
    package.Write("game/microcfg.txt", "lonely\r\ntown| 2|5\r\nfield|3\r\n\r\nunread|1\r\n");

    // This mirror has none of the files, so each one fails here before the second mirror delivers
    // it.
    const test::UnrulyServer empty;
    Initialize({empty.Url(), server.Url()});
    EXPECT_EQ(GP_BackDownload::GetBaseResSize(), 15);
    // Reading the package table ends at its blank line, so the row after that is unknown.
    EXPECT_EQ(GP_BackDownload::GetPackageDownloadRequest("unread"), nullptr);
    SetGlobal("town", GP_BackDownload::GetPackageDownloadRequest("town"));
    SetGlobal("field", GP_BackDownload::GetPackageDownloadRequest("field"));
    RunLua("town:RequestDownload(); town:RequestDownload(true); field:RequestDownload(true)");
    // The town names files 2 and 5. File 5 is already present and the two languages of file 2
    // count once, which leaves one asset.
    RunLua("assert(town:GetAssetCount() == 1 and not town.IsDone)");

    int completions = 0;
    // A call from another thread would add 100, so a total of exactly 1 proves both that the event
    // came once and that it came on the main thread.
    GP_BackDownload::allCompletedHandler().Connect([&] { completions += MainThread::IsCurrent() ? 1 : 100; });
    // One file at a time keeps the requests in the order of the plan, which is compared below.
    Start(2, 1);
    StepUntil([&] { return completions > 0 && log.Contains("BackDownload 1>>Thread Finish!"); });
    // A few more frames give a second event the chance to show itself.
    Step(3);
    EXPECT_EQ(completions, 1);
    // The base file leads, then the town's and the field's, and then the rest by priority, where
    // 20 goes before 30.
    EXPECT_THAT(Fetched(), ElementsAre("res/04/0004.chs", "res/02/0002.eng", "res/03/0003.chs", "video/videocg_0.mp4",
                                       "res/01/0001.chs"));
    EXPECT_EQ(home.Read("data/video/videocg_0.mp4"), "video/videocg_0.mp4");

    // The two packages' files sat in two stacks each, and had failed on the first mirror.
    EXPECT_THAT(log.TakeErrors(), AllOf(SizeIs(2), Each(HasSubstr("The restart task was being ignore!"))));

    const std::string after = home.Read("data/filelist.json");
    ASSERT_EQ(after.size(), before.size());
    std::vector<int> changes;
    for (size_t i = 0; i < after.size(); ++i) {
        // The exclusive or leaves just the bits that changed. Five files arrived, so five bytes
        // differ, each by the Existed flag alone, and nothing else in the saved list has moved.
        if (after[i] != before[i]) changes.push_back(after[i] ^ before[i]);
    }
    EXPECT_THAT(changes, AllOf(SizeIs(5), Each(Item::kExisted)));

    // Progress is asked for twice, yet the message about the finished package must appear once.
    RunLua("town:GetDownloadProgress(); local p = town:GetDownloadProgress(); assert(town.IsDone and p.x == 15 and p.y == 15)");
    EXPECT_EQ(log.Count("PackageDownloadRequest>> finished! Name = town"), 1);
    std::string debugText;
    LoaderSettings::Get().OnUpdateDebugInfoEvent.Fire(debugText);
    // The total counts the five fetched files: four of 15 bytes and one of 19 make 79 bytes, or
    // 0.08 KB.
    EXPECT_THAT(debugText, StartsWith("BackDownload>> 0.08KB/0.08KB "));
}

TEST_F(BackDownload, AFileIsFetchedAgainUntilItsLengthAndContentAreRight) {
    const std::string path = "res/01/0001.chs";
    const Item& item = Offer(path);
    // The upper-case body has the right length but the wrong content, the second is one byte too
    // long, and the third is a server error. Each is paired with the message that shows it was
    // noticed.
    const std::pair<test::UnrulyServer::Reply, const char*> faults[] = {
        {{.body = text::ToUpper(path)}, "downloadSize: 15, length: 15, isSame: False"},
        {{.body = path + "!"}, "different from the preset! downloaded: 16, preset: 15"},
        {{.status = 500}, "HttpStatusCode: InternalServerError"},
    };
    // Replaces the good reply from Offer before the start, so that the file cannot arrive at the
    // first attempt.
    server.Serve("1/" + path, faults[0].first);
    Initialize({server.Url()});
    Start(3, 4);
    for (const auto& fault : faults) {
        server.Serve("1/" + path, fault.first);
        StepUntil([&] { return log.Contains(fault.second); });
        EXPECT_FALSE(item.Existed());
    }
    server.Serve("1/" + path, {.body = path});
    StepUntil([&] { return item.Existed(); });
    EXPECT_EQ(home.Read("data/" + path), path);
    EXPECT_THAT(log.TakeErrors(), Each(HasSubstr("File download ")));
}

TEST_F(BackDownload, AFileThatTheSignedHashListDoesNotNameOrThatDiffersFromItIsNeverMarkedPresent) {
    Item& unlisted = Offer("res/01/0001.chs");
    // Length and checksum still match the served body for this file and the next, so the hash
    // alone decides.
    unlisted.Sha256.clear();
    Item& other = Offer("res/02/0002.chs");
    other.Sha256 = ToHex(Sha256::Of(AsBytes("res/02/0002.chx")));  // What the publisher signed is not served.
    Item& sound = Offer("res/03/0003.chs");
    Initialize({server.Url()});
    Start(2, 4);
    StepUntil([&] {
        // Waiting for both messages matters: otherwise the flags could be unset merely because
        // these files had not been tried yet.
        return sound.Existed() && log.Contains("file: res/01/0001.chs") && log.Contains("file: res/02/0002.chs");
    });
    EXPECT_FALSE(unlisted.Existed());
    EXPECT_FALSE(other.Existed());
    log.TakeErrors();
}

TEST_F(BackDownload, ANewListAfterEverythingHasArrivedIsFetchedByNewWorkersAndToldOfAgain) {
    Offer("res/01/0001.chs");
    Initialize({server.Url()});
    int completions = 0;
    GP_BackDownload::allCompletedHandler().Connect([&] { ++completions; });
    Start(2, 4);
    StepUntil([&] { return completions == 1 && log.Contains("BackDownload 1>>Thread Finish!"); });

    // As an update or a repair replaces the list once the download has ended.
    GP_FileListHandle::Items items = list->Content;
    const std::string added = "res/02/0002.chs";
    Offer(added);
    // The copied map shares its items with the live list, so the first file is still marked as
    // present in the new one and only the added file is left to fetch.
    items[added] = list->Find(added);
    list->Assign(std::move(items), {});
    GP_BackDownload::ForgetPlan();
    // The worker's second finish is awaited too, because the log lines compared below must be
    // complete.
    StepUntil([&] { return completions == 2 && log.Count("BackDownload 1>>Thread Finish!") == 2; });

    EXPECT_THAT(Fetched(), ElementsAre("res/01/0001.chs", added));
    EXPECT_EQ(home.Read("data/" + added), added);
    EXPECT_TRUE(GP_BackDownload::IsDone());
    EXPECT_TRUE(log.Contains("planned again from the new file list: 1 files"));
    // The first round's worker has ended before the second one's starts, so that no two take the same work.
    std::vector<std::string> worker;
    for (const std::string& line : log.Lines()) {
        if (line.find("BackDownload 1>>") != std::string::npos) worker.push_back(line.substr(line.find(">>") + 2));
    }
    // Strict alternation shows that the two rounds did not overlap.
    EXPECT_THAT(worker, ElementsAre("Thread Start!", "Thread Finish!", "Thread Start!", "Thread Finish!"));
}

TEST_F(BackDownload, AShutDownInMidTransferSavesWhatHasArrived) {
    const Item& first = Offer("res/01/0001.chs");
    Offer("res/02/0002.chs");
    // The server sends five bytes of the second file and then holds the rest back.
    server.Serve("1/res/02/0002.chs", {.body = "res/02/0002.chs", .stallAfter = 5});
    list->SaveToFile();
    Initialize({server.Url()});
    Start(3, 1);
    // 15 bytes of the first file and 5 of the second make 20, so the transfer is certainly under
    // way.
    StepUntil([&] { return first.Existed() && GP_BackDownload::GetDownloadProgress().x == 20; });
    // Lowering the number of workers makes a worker end, and the shutdown waits for its message.
    GP_BackDownload::SetParallelNum(1, 1);
    StepUntil([&] { return log.Contains(">>Thread Finish!"); });
    ShutDown();

    // Read afresh from disk, so this tests what was saved and not the flags in memory. The five
    // bytes of the second file do not count as present.
    const GP_FileListHandle saved(home / "data/filelist.json", false);
    EXPECT_TRUE(saved.Find("res/01/0001.chs")->Existed());
    EXPECT_FALSE(saved.Find("res/02/0002.chs")->Existed());
}

TEST_F(BackDownload, APackageIsNotDoneWhileRoundingHidesAMissingFile) {
    Item& huge = Offer("res/01/0001.chs", 16, Item::kInBaseResource);
    Item& tiny = Offer("res/02/0002.chs", 16, Item::kInBaseResource);
    // A float near four billion moves in steps of 256, so the 15 missing bytes vanish in rounding
    // and done and total would come out equal. The progress must still stay below the total until
    // the small file is there.
    huge.L = 4'000'000'000;
    Initialize({});
    const auto base = GP_BackDownload::GetPackageDownloadRequest("_BaseResource");
    huge.SetExisted(true);
    for (const Vector4& progress : {base->GetDownloadProgress(), GP_BackDownload::GetDownloadProgress()}) {
        EXPECT_LT(progress.x, progress.y);
    }
    EXPECT_FALSE(base->IsDone());
    tiny.SetExisted(true);
    EXPECT_EQ(base->GetDownloadProgress().x, base->progressData.Y);
}

TEST_F(BackDownload, AMalformedPackageTableFailsTheInitialisationButAMissingOneDoesNot) {
    Offer("res/01/0001.chs", 16, Item::kInBaseResource);
    // The tables contain an id that is not a number, an empty id, a repeated package name and the
    // name reserved for the base files.
    for (const char* table : {"a|x", "a|1|", "a|1\na|2", "_BaseResource|1"}) {
        package.Write("game/microcfg.txt", table);
        EXPECT_THROW(Initialize({}), Error) << table;
        // After a failed initialisation there is nothing to start, and the call throws.
        EXPECT_THROW(GP_BackDownload::StartDownload(), Error);
    }
    std::filesystem::remove(package / "game/microcfg.txt");
    Initialize({});
    EXPECT_TRUE(log.TakeError("microcfg.txt"));
    // The path is given without its leading "res/".
    EXPECT_NE(GP_BackDownload::GetDownloadRequest("01/0001.chs"), nullptr);
}

TEST_F(BackDownload, AMalformedPackageTableInTheDataFolderGivesWayToThePackages) {
    Offer("res/01/0001.chs", 16, Item::kInBaseResource);
    // The repeated name makes this table unreadable, while the one in the package has the same
    // name once.
    home.Write("data/game/microcfg.txt", "a|1\na|1");
    package.Write("game/microcfg.txt", "a|1");
    Initialize({});
    EXPECT_TRUE(log.TakeError("The data folder's microcfg.txt cannot be read, so the package's is used"));
    EXPECT_NE(GP_BackDownload::GetPackageDownloadRequest("a"), nullptr);
    EXPECT_NE(GP_BackDownload::GetPackageDownloadRequest("_BaseResource"), nullptr);
}

TEST_F(BackDownload, AnInstanceOfAMissingBundleAppearsOnceItsFileHasArrived) {
    const test::Nginx content;
    // Background delivery keeps the bundle out of the package, so the loader can get it only from
    // the content server.
    test::PackRelease({{"town", {{"House.template", "{}"}}}}, {{"town", Delivery::Background}})
        .Write(package.Path(), content.files.Path());
    Await(list->LoadAsync(GP_Define::L().FileListPath, GP_Define::C().FileListPath));
    // A file without a signed hash is not accepted, so the hashes must be attached before the
    // download begins.
    ASSERT_TRUE(list->AttachHashesBeside(GP_Define::L().FileListPath));
    test::StartLoader(*this);
    Initialize({content.Url()});

    const auto house = GP_Instance::DoInstance("House@town", true);
    Step(20);
    // Nothing has been started yet, so the instance has to wait in this state without failing.
    EXPECT_EQ(house->curState, LoadState::Doloading);
    Start(2, 4);
    EXPECT_NE(Finish(house)->GetSceneObject(), nullptr);
}

TEST_F(BackDownload, ABundleMadeWhileANewListIsPlannedWaitsForTheNewPlansDownload) {
    const test::Nginx content;
    test::PackRelease({{"town", {{"House.template", "{}"}}}}, {{"town", Delivery::Background}})
        .Write(package.Path(), content.files.Path());
    Await(list->LoadAsync(GP_Define::L().FileListPath, GP_Define::C().FileListPath));
    ASSERT_TRUE(list->AttachHashesBeside(GP_Define::L().FileListPath));
    // Taken first, and held in flight, so that the new list is not planned until it has arrived.
    const std::string first = "res/ff/00ff.chs";
    Offer(first, 16, Item::kInBaseResource);
    // One byte is sent and the rest is held until Release, which keeps the old plan busy.
    server.Serve("1/" + first, {.body = first, .stallAfter = 1});
    test::StartLoader(*this);
    // The first server has just the held file, and the bundle comes from the second.
    Initialize({server.Url(), content.Url()});
    Start(2, 1);
    StepUntil([&] { return !server.Requests().empty(); });

    // As an update replaces the list with one of the same content.
    GP_FileListHandle next;
    // Going through bytes gives a list with items of its own, unlike the shared ones in the
    // current list, and the hashes are attached to it separately.
    next.LoadFromBytes(list->SaveToBytes());
    next.AttachHashes(*list->Hashes);
    list->Assign(next.Content, next.ContentBytes, next.Hashes);
    GP_BackDownload::ForgetPlan();
    // The instance is requested after the list was replaced but while the old transfer is still
    // held, so its request must carry over into the new plan. If it were tied to the old plan,
    // Finish would wait for a download that does not come.
    const auto house = GP_Instance::DoInstance("House@town", true);
    Step(20);
    server.Release();
    EXPECT_NE(Finish(house)->GetSceneObject(), nullptr);
    EXPECT_TRUE(log.Contains("planned again from the new file list: 1 files"));
}

}  // namespace
}  // namespace noxa
