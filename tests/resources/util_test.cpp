/*
 * Runs the static helpers of GP_Util, the path sets, the pools and the two-key dictionary on small
 * inputs and compares exact results. Tests on the PatcherUtil fixture build their files under its
 * home and package folders and, where a helper reports a failure without throwing, read the
 * message back from its log. Settings and path sets are reached through static calls, so a test
 * sets what it depends on before it asks for a path. Pooled objects are told apart by address, not
 * by content.
 */
#include <sstream>

#include "engine/os/files.h"
#include "engine/os/settings.h"
#include "engine/os/web/web_error.h"
#include "resources/base/cache_pool.h"
#include "resources/base/loader_settings.h"
#include "resources/base/patcher_pools.h"
#include "resources/base/patcher_util.h"
#include "resources/loader/two_key_dictionary.h"
#include "support/engine_test.h"

namespace noxa {
namespace {

using namespace testing;
using Texts = std::vector<std::string>;
using PatcherUtil = test::EngineTest;

TEST_F(PatcherUtil, JoinsPathsAndUrlsWithoutNormalisingThem) {
    // Backslashes turn into slashes, an empty part adds no separator, and a part that begins with
    // a slash discards what stood before it. A path that begins with two slashes goes the other
    // way and comes out with backslashes throughout.
    EXPECT_EQ(GP_Util::CombinePath("C:\\dir", "sub\\file.txt"), "C:/dir/sub/file.txt");
    EXPECT_EQ(GP_Util::CombinePath("http://host/", "1.0", "", "a"), "http://host/1.0/a");
    EXPECT_EQ(GP_Util::CombinePath("a", "/b", "c"), "/b/c");
    EXPECT_EQ(GP_Util::CombinePath("//share/a", "b"), "\\\\share\\a\\b");

    EXPECT_EQ(GP_Util::GetRaletivePath("/a/b/a/x", "/a"), "b/a/x");
    // The prefix counts only as a whole folder: "/ab/x" does not lie in "/a", so it merely loses
    // its leading slash.
    EXPECT_EQ(GP_Util::GetRaletivePath("/ab/x", "/a"), "ab/x");
    EXPECT_EQ(GP_Util::ExchangeDirectoryPath("/a/b/x", "/a/", "/c"), "/c/b/x");
}

TEST_F(PatcherUtil, PathSetsFollowTheWordSizeAndOnlyTheLaunchersIsSimulated) {
    Settings::Set("DeviceWordSize", "32");
    EXPECT_EQ(GP_Util::Cache().LuaPackagePath, home / "data/game/l32.pak");
    EXPECT_EQ(GP_Util::LuaIngoreFileName(), "l64.pak");
    EXPECT_EQ(GP_Define::L().LauncherI18NPath, package / "game/launcheri18n.json");

    EXPECT_EQ(GP_Util::GetGameCacheOrLocalPath("x.txt"), package / "game/x.txt");
    // An empty file is enough, because the cached path wins as soon as something exists there.
    const std::string cached = home.Write("data/game/x.txt", "");
    EXPECT_EQ(GP_Util::GetGameCacheOrLocalPath("x.txt"), cached);

    LoaderSettings::Get().SimulateMode = true;
    // Init runs after the flag is set. The launcher's base path then leads to the simulated
    // folder, while GP_Util::Local still gives the package.
    GP_Define::Init();
    EXPECT_THAT(GP_Define::L().BasePath, EndsWith("/Assets/_VirtualDevice/streamingAssetsPath"));
    EXPECT_EQ(GP_Util::Local().BasePath, package.Path());
}

TEST_F(PatcherUtil, ComparesVersionsByPartCountFirst) {
    // With equal part counts the result is second minus first: 2.0 against 10.0 gives 10 - 2 = 8,
    // and 1.3 against 1.x gives 0 - 3, as a part that is no number counts as 0. 1.2 against 1.1.5
    // is positive because the version with more parts ranks higher.
    const std::tuple<const char*, const char*, int> cases[] = {
        {"1.0", "1.0", 0},   {"1.0.9", "1.0.10", 1}, {"1.2", "1.1.5", 1},     {"1.01", "1.1", 0},
        {"2.0", "10.0", 8},  {"1.3", "1.x", -3},     {"1.01.1", "1.1.9", 0},
    };
    for (const auto& [first, second, result] : cases) {
        EXPECT_EQ(GP_Util::CompareVersion(first, second), result) << first << " " << second;
    }
}

TEST_F(PatcherUtil, TheTwoSizeFormsChangeUnitAtDifferentSizes) {
    // The unit is chosen before rounding, so one byte short of 1 MB still shows as 1,024.00KB.
    EXPECT_EQ(GP_Util::FormatSize(1048575), "1,024.00KB");
    EXPECT_EQ(GP_Util::FormatSize(1048576), "1.00MB");
    EXPECT_EQ(GP_Util::FormatSize(3LL << 29), "1.50GB");
    // The second size picks the unit for both, and it moves to MB at 1000 KB already: 1024000 /
    // 1048576 is 0.98.
    EXPECT_EQ(GP_Util::FormatSize(1536, 1023999), "1.50KB/1,000.00KB");
    EXPECT_EQ(GP_Util::FormatSize(0, 1024000), "0.00MB/0.98MB");
}

TEST_F(PatcherUtil, ParsesQuotedCsvAndKeepsALastRowWithoutALineBreak) {
    std::map<int, Texts> rows;
    // The quoted field keeps its comma and line break, and a doubled quote becomes one. The comma
    // that ends the first row adds an empty field; the blank line uses up no index.
    GP_Util::ParseCSV("a,\"b,\n\"\"c\"\"\",\r\n\r\n,x\nlast", [&](int index, const Texts& row) { rows[index] = row; });
    EXPECT_THAT(rows, ElementsAre(Pair(0, Texts{"a", "b,\n\"c\"", ""}), Pair(1, Texts{"", "x"}), Pair(2, Texts{"last"})));

    // Empty pieces are dropped at both ends but kept in the middle.
    EXPECT_THAT(GP_Util::StringSplit(";a;;b;", ';'), ElementsAre("a", "", "b"));
    EXPECT_THAT(GP_Util::StringSplit(";;", ';'), IsEmpty());
    EXPECT_EQ(GP_Util::GetUrlRoot("https://cdn.example:8080/a"), "cdn.example");
}

TEST_F(PatcherUtil, ChecksumsAndPacksBytes) {
    EXPECT_EQ(GP_Util::CRC32(home.Write("digits", "123456789")), 0xCBF43926);
    EXPECT_TRUE(GP_Util::CheckFileMD5(home.Write("empty", ""), "d41d8cd98f00b204e9800998ecf8427e"));
    EXPECT_TRUE(GP_Util::CheckFileMD5(home / "missing", ""));
    EXPECT_THAT([&] { GP_Util::GetFileMD5(home / "missing"); }, ThrowsMessage<Error>(StartsWith("GetFileMD5() fail,error:")));

    std::istringstream stream("abc");
    // Moves the read position off the start: the sum must still cover all of "abc", and the
    // position must be put back, so that 'b' comes next.
    stream.get();
    EXPECT_EQ(GP_Util::GetStreamMD5(stream), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(stream.get(), 'b');

    const Bytes bytes = GP_Util::GetHashCodeBytes("00ff0201");
    // The lowest byte comes first: 00 ff 02 01 reads as 0x0102FF00.
    EXPECT_EQ(GP_Util::ToInt(bytes, 0), 0x0102FF00);
    EXPECT_EQ(GP_Util::ToString(bytes, 1, 1), "ÿ");
    EXPECT_EQ(GP_Util::Compare(bytes, 1, "ÿx", 0, 2), 2);
    // One byte stands for one character up to U+00FF; this one is U+0100 and has no byte form.
    EXPECT_EQ(GP_Util::GetBytes("Ā"), std::nullopt);
    EXPECT_THROW(GP_Util::ToUInt16(bytes, 3), Error);
}

TEST_F(PatcherUtil, RetriesUntilSuccessAndFailsOnlyThroughTheHandler) {
    int attempts = 0;
    Texts failures;
    // The error is thrown by the call itself, before there is a task to await, so the retry has to
    // cover the call too.
    const auto action = [&] { return ++attempts < 3 ? throw Error("no") : Task<>(); };
    Await(GP_Util::TryUntilSuccess(action, [&](std::exception_ptr error) {
        failures.push_back(ErrorText::Of(error).message);
        return Task<>();
    }));
    EXPECT_THAT(failures, ElementsAre("no", "no"));

    // Without the reset the action would succeed at once and never reach the handler, whose own
    // exception is what ends the retries.
    attempts = 0;
    EXPECT_THROW(Await(GP_Util::TryUntilSuccess(action, [](std::exception_ptr) -> Task<> { throw Cancelled(); })), Cancelled);
}

TEST_F(PatcherUtil, DescribesATransfersStatus) {
    EXPECT_THAT(GP_Util::GetMessage(WebError(WebStatus::ProtocolError, "gone", 404, "Not Found")),
                StartsWith("WebStatus: ProtocolError\nHttpStatusCode: NotFound\nHttpStatusDescription: Not Found\nWebError: gone"));
}

TEST_F(PatcherUtil, ACommandFailsByErrorTextByStatusOrByNotStarting) {
    EXPECT_TRUE(GP_Util::RunCmd("touch", "\"a b\"", home.Path()));
    EXPECT_TRUE(home.Has("a b"));
    // The shell exits with 0 here, so text on the error stream alone makes the command fail.
    EXPECT_FALSE(GP_Util::RunCmd("sh", "-c \"echo oops >&2\""));
    EXPECT_FALSE(GP_Util::RunCmd("false", ""));
    EXPECT_FALSE(GP_Util::RunCmd("/no/such/program", ""));
    EXPECT_THAT(log.TakeErrors(), ElementsAre(HasSubstr("oops"), HasSubstr("status 1"), HasSubstr("/no/such/program")));
}

TEST_F(PatcherUtil, ChoosesTheDevicesLanguageOnlyIfItIsOffered) {
    Settings::Set("DeviceLanguage", "th_TH");
    // The device's language maps to "tha", which is not on offer, so the given default is
    // returned.
    EXPECT_EQ(GP_Util::GetDefaultLangsCode({"chs", "eng"}, "eng"), "eng");
    EXPECT_EQ(GP_Util::GetDefaultLangsCode({"chs", "tha"}, "eng"), "tha");
}

TEST_F(PatcherUtil, ListsFilesBeforeFoldersAndCopiesTrees) {
    home.Write("A/z.txt", "z");
    home.Write("A/A/b.dat", "b");
    Texts names;
    for (const auto& entry : GP_Util::RecurseDirectory(home / "A", true, true)) names.push_back(entry.Name());
    // Sorted by name alone, the inner folder A would come before z.txt.
    EXPECT_THAT(names, ElementsAre("A", "z.txt", "A", "b.dat"));
    EXPECT_THAT(GP_Util::GetFiles(home / "A", "*.d?t", SearchDepth::AllFolders), ElementsAre(home / "A/A/b.dat"));

    GP_Util::CopyDirectory(home / "A", home / "copy");
    EXPECT_EQ(home.Read("copy/A/b.dat"), "b");
    GP_Util::CopyFile(home / "missing", home / "target");
    EXPECT_TRUE(log.TakeError("找不到待拷贝的文件。"));
}

TEST_F(PatcherUtil, DeletesReadOnlyTreesButSparesTheProgramsLogAndWhatLinksPointTo) {
    package.Write("kept/file", "");
    for (const char* root : {"a", "b", "c"}) {
        home.Write(std::string(root) + "/locked/file", "");
        std::filesystem::create_directory_symlink(package / "kept", home / root + "/link");
    }
    // A file in a read-only folder cannot be removed on POSIX systems until the folder is writable
    // again.
    SetReadOnly(home / "a/locked", true);
    home.Write("a/logs/app.exe0.log", "");

    GP_Util::DeleteFileOrDirectory(home / "a", false);
    // The two entries are the logs folder and the log in it; the locked folder and the link are
    // gone.
    EXPECT_THAT(GP_Util::RecurseDirectory(home / "a", false, true), SizeIs(2));
    EXPECT_TRUE(home.Has("a/logs/app.exe0.log"));
    EXPECT_THAT(log.TakeErrors(), SizeIs(1));

    Await(GP_Util::DeleteDirectoryAsync(home / "b"));
    GP_Util::DeleteDirectory(home / "c");
    EXPECT_FALSE(home.Has("b") || home.Has("c"));
    EXPECT_TRUE(package.Has("kept/file"));
    EXPECT_TRUE(GP_Util::DeleteFile(home / "b/missing"));
}

TEST_F(PatcherUtil, AFolderWithOnlyMetaFilesCountsAsEmpty) {
    for (const char* file : {"r/a.meta", "r/a/b.meta", "r/a/b/x.meta", "r/c/d/file"}) home.Write(file, "");
    // Folder b holds only x.meta and goes; a is then left with b.meta and goes too, along with the
    // a.meta beside it.
    GP_Util::DeleteEmptyDirectory(home / "r", true);
    EXPECT_FALSE(home.Has("r/a") || home.Has("r/a.meta"));
    EXPECT_TRUE(home.Has("r/c/d/file"));
}

TEST_F(PatcherUtil, PoolsReuseByIdentityAndEmptyOnlyContainers) {
    auto list = ListPool::Get<int>();
    const auto* address = list.get();
    list->assign({1, 2, 3});
    EXPECT_THAT(ListPool::ToArrayAndRelease(list), ElementsAre(1, 2, 3));
    EXPECT_EQ(list, nullptr);
    EXPECT_THAT(ListPool::Get<int>(), AllOf(Pointer(address), Pointee(IsEmpty())));

    const auto first = GP_ListPool<int>::Get();
    const auto second = GP_ListPool<int>::Get();
    first->push_back(1);
    // The second list is released twice but must be stored once, or the two calls of Get below
    // would hand the same list to two owners. The last one released comes out first.
    for (const auto& released : {first, second, second}) GP_ListPool<int>::Release(released);
    EXPECT_EQ(GP_ListPool<int>::Get(), second);
    EXPECT_THAT(GP_ListPool<int>::Get(), AllOf(Eq(first), Pointee(IsEmpty())));

    int releases = 0;
    const GP_ObjectPool<int> pool({}, [&](const auto&) { ++releases; });
    pool.Release(nullptr);
    pool.Release(std::make_shared<int>(7));
    // The release callback runs for null as well, but null is not what the pool hands out next.
    // The 7 comes back unchanged, as only containers are emptied.
    EXPECT_EQ(releases, 2);
    EXPECT_EQ(*GP_ObjectPool<int>::S_Get(), 7);
}

TEST(TwoKeyDictionary, KeepsTheFirstValueAndDropsAnEmptiedKey) {
    GP_TwoKeyDictionary<std::string, int, int> map;
    map.Add("a", 1, 10);
    map.Add("a", 1, 20);
    std::string key1;
    int key2 = 0;
    // The lookup by value still finds 10, so the second Add under the same two keys changed
    // nothing.
    EXPECT_TRUE(map.Find(10, key1, key2));
    EXPECT_THAT(map.GetKey2s(key1), ElementsAre(key2));
    EXPECT_TRUE(map.Remove("a", 1));
    EXPECT_THAT(map.GetKey1s(), IsEmpty());
}

}  // namespace
}  // namespace noxa
