/*
 * Checks the file helpers on a real temporary folder: atomic replacement, resumable streams,
 * attributes, path joining, containment, wildcard search and zip directories. The folder belongs
 * to the fixture, so each test starts with an empty one and may assert the full list of files in
 * it. Expected paths are built with the folder's own operator, which makes them comparable with
 * what the search returns.
 */
#include "engine/os/files.h"

#include "engine/os/file_stream.h"
#include "engine/os/paths.h"
#include "engine/os/zip_directory.h"
#include "support/engine_test.h"
#include "support/programs.h"

namespace noxa {
namespace {

using namespace testing;

struct FilesTest : Test {
    std::vector<std::string> All() const { return FindFiles(folder.Path(), "*", SearchDepth::AllFolders); }

    test::TempFolder folder;
};

TEST_F(FilesTest, AReplacementIsAllOrNothingAndLeavesNoDraft) {
    // Neither a nor a/b exists yet, so the write has to create them. The byte-order mark goes to
    // disk but is dropped again by ReadTextFile, which is why "old" is expected below.
    WriteFileAtomically(folder / "a/b/file", "\xEF\xBB\xBFold");
    {
        // Leaving the scope without completing the replacement must discard "half" and keep the
        // old content.
        FileReplacement abandoned(folder / "a/b/file");
        abandoned.Write(AsBytes("half"));
    }
    EXPECT_EQ(ReadTextFile(folder / "a/b/file"), "old");
    EXPECT_THROW(WriteFileAtomically(folder / "a", "over a folder"), Error);

    const std::string large(200'000, 'x');
    CopyFileAtomically(folder.Write("large", large), folder / "a/b/file");
    EXPECT_EQ(folder.Read("a/b/file"), large);
    // The abandoned, the failed and the two finished replacements would each show up here if they
    // left a draft behind.
    EXPECT_THAT(All(), ElementsAre(folder / "a/b/file", folder / "large"));
}

TEST_F(FilesTest, ReadingNamesThePathAndTheReason) {
    EXPECT_THAT([&] { ReadFile(folder / "gone"); }, ThrowsMessage<Error>(HasSubstr("gone: No such file")));
    EXPECT_THROW(ReadFile(folder.Path()), Error);
    // Files under /proc report a size of zero, so a reader that trusted the size would return
    // nothing.
    EXPECT_THAT(ReadTextFile("/proc/self/status"), HasSubstr("Threads:")) << "a file that gives no length";
}

TEST_F(FilesTest, AStreamResumesAFileWithoutEmptyingIt) {
    FileStream file(folder.Write("part", "0123456789"), FileStream::Mode::OpenOrCreate);
    // The content goes from "0123" to "0123ab" and, after the append, "0123ab!". The append opens
    // the file by path, so "ab" must already have reached the file by then.
    file.SetLength(4);
    file.Seek(4);
    file.Write(AsBytes("ab"));
    AppendToFile(file.Path(), "!");
    file.Seek(2);
    // The failed read has to leave the position at 2, because the next read continues from there.
    EXPECT_THROW(file.ReadExactly(size_t{1} << 60), Error);
    EXPECT_EQ(AsText(file.ReadExactly(5)), "23ab!");
}

TEST_F(FilesTest, ReadOnlyMarkAndWriteTime) {
    const std::string path = folder.Write("file", "");
    test::Output({"touch", "-d", "2020-02-03T04:05:06Z", path});
    EXPECT_EQ(std::chrono::system_clock::to_time_t(LastWriteTime(path)), 1580702706);
    for (const bool readOnly : {true, false}) {
        SetReadOnly(path, readOnly);
        EXPECT_EQ(IsReadOnly(path), readOnly);
    }
}

TEST_F(FilesTest, JoiningKeepsAddressesAndRestartsAtARoot) {
    EXPECT_EQ(JoinPath("http://host/a/", "b", "", "c"), "http://host/a/b/c");
    // A part that begins at the root discards what came before it, so "a" is lost.
    EXPECT_EQ(JoinPath("a", "/b", "c"), "/b/c");
    EXPECT_EQ(JoinPath("", "b"), "b");
    EXPECT_EQ(AbsolutePath("/a/./b/../c"), "/a/c");
}

TEST_F(FilesTest, NoWayOutOfAFolderCountsAsInside) {
    folder.Write("data/file", "");
    // The link lies inside data but leads to /etc, so comparing path text alone would wrongly
    // accept data/link/x.
    std::filesystem::create_directory_symlink("/etc", folder / "data/link");
    // The last name, "..file", merely begins with two dots; it is no step to the parent.
    for (const char* inside : {"data", "data/", "data/new/file", "data/new/../..file"}) {
        EXPECT_TRUE(IsInsideFolder(folder / "data", folder / inside)) << inside;
    }
    for (const char* outside : {"data/..", "data2/file", "data/new/../../x", "data/link/x", "data/new/../link/x"}) {
        EXPECT_FALSE(IsInsideFolder(folder / "data", folder / outside)) << outside;
    }
}

TEST_F(FilesTest, SearchesByWildcard) {
    for (const char* name : {"a.lua.lua", "中.lua", "a.luac", "sub/b.lua", "plain"}) folder.Write(name, "");
    EXPECT_THAT(FindFiles(folder.Path(), "*.lua", SearchDepth::TopFolder),
                ElementsAre(folder / "a.lua.lua", folder / "中.lua"));
    // The pattern is matched against the file name, so sub/b.lua counts, and "?" takes the whole
    // of "中" although it is three bytes long.
    EXPECT_THAT(FindFiles(folder.Path(), "?.lua*", SearchDepth::AllFolders), SizeIs(4));
    // "*.*" also matches "plain", which has no dot.
    EXPECT_THAT(FindFiles(folder.Path(), "*.*", SearchDepth::AllFolders), SizeIs(5));
    EXPECT_THAT(FindFiles(folder / "gone", "*", SearchDepth::AllFolders), IsEmpty());
}

TEST_F(FilesTest, LocatesZipEntries) {
    folder.Write("first", "one");
    folder.Write("sub/second", "the second entry");
    // With -0 the entries are stored uncompressed, so their text can be found byte for byte in the
    // archive.
    test::Output({"zip", "-0", "all.zip", "first", "sub/second"}, folder.Path());
    const std::string bytes = folder.Read("all.zip");

    const ZipDirectory directory(folder / "all.zip");
    const auto* entry = directory.Find("sub/second");
    ASSERT_TRUE(entry);
    EXPECT_EQ(bytes.substr(directory.DataOffset(*entry), entry->storedLength), "the second entry");
    EXPECT_FALSE(directory.Find("second"));
    // Dropping the first 40 bytes keeps the directory at the end but shifts it away from the
    // offsets it records.
    EXPECT_THROW(ZipDirectory(folder.Write("cut.zip", bytes.substr(40))), Error);
}

}  // namespace
}  // namespace noxa
