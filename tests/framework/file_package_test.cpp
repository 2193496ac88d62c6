/*
 * Checks the package format, its recovery after an interrupted write, its refusal of damaged
 * files, and the tools that pack, merge and search packages. Most tests write through one open
 * FilePackage and then read through a fresh one, so they see what is on disk and not what the
 * writer remembers. Writes that fail are provoked in a child process with a file size limit; the
 * parent then examines the file that the child left behind.
 */
#include "framework/data/file_package.h"

#include <gmock/gmock.h>
#include <sys/resource.h>

#include <csignal>

#include "engine/core/error.h"
#include "framework/data/file_package_manager.h"
#include "support/folders.h"

namespace noxa::test {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Passes the body's size for both length arguments.
void Store(FilePackage& package, const std::string& id, std::string_view body) {
    const auto length = static_cast<int>(body.size());
    package.UpdateFile(id, AsBytes(body), length, length, 0);
}

// Keeps the order of the package's table, which the tests compare too. The callback returns false
// to go on to the next entry.
Entries EntriesOf(FilePackage& package) {
    Entries entries;
    package.Traverse([&](const FilePackage::FileIndex& entry) {
        entries.emplace_back(entry._id, AsText(*package.ReadFile(entry._id)));
        return false;
    });
    return entries;
}

class FilePackageTest : public testing::Test {
protected:
    std::string Hex() const { return ToHex(AsBytes(folder.Read("game/l64.pak"))); }

    // Opening has an effect even with read access: it undoes a store that was interrupted.
    Entries Reopened() const {
        FilePackage package(path, FileAccess::Read);
        return EntriesOf(package);
    }

    /// The file cannot grow enough, so the store fails when the old table has been overwritten.
    void StoreBeyondLimit(FilePackage& package) {
        // The limits apply to the whole process, and with equal soft and hard values an ordinary
        // process cannot raise them again, so this may run only in a child process. Exceeding the
        // file size raises SIGXFSZ, which kills the process unless it is ignored.
        const rlimit noCore{0, 0}, small{1000, 1000};
        setrlimit(RLIMIT_CORE, &noCore);
        setrlimit(RLIMIT_FSIZE, &small);
        Store(package, "big.lua", std::string(5000, 'x'));
    }

    TempFolder folder;
    const std::string path = folder / "game/l64.pak";
};

TEST_F(FilePackageTest, StoresLeaveTheBytesOfTheFormat) {
    // Reading from a package that does not exist finds nothing and does not throw; opening it for
    // writing creates it with an empty table.
    EXPECT_EQ(FilePackage(path, FileAccess::Read).ReadFile("a.lua"), std::nullopt);
    FilePackage package(path, FileAccess::ReadWrite);
    EXPECT_EQ(Hex(), "00000000ad5a2f011000000010000000");
    Store(package, "a.lua", "xyz");
    EXPECT_EQ(Hex(), "00000000ad5a2f01130000001000000078797a050010000000030000000300000000000000612e6c7561");
    EXPECT_EQ(Hex(), ToHex(FilePackage::Build({{"a.lua", ToBytes("xyz")}})));
    // A body no longer than the old one is written in its place: "AB" over "xyz" keeps the file's
    // length and leaves the third byte behind. "12345" does not fit, so it goes after the old body
    // and the file grows.
    Store(package, "a.lua", "AB");
    EXPECT_EQ(Hex(), "00000000ad5a2f01130000001000000041427a050010000000020000000200000000000000612e6c7561");
    Store(package, "a.lua", "12345");
    EXPECT_EQ(Hex(), "00000000ad5a2f01180000001000000041427a3132333435050013000000050000000500000000000000612e6c7561");

    Store(package, "0.lua", "");
    EXPECT_EQ(Reopened(), (Entries{{"a.lua", "12345"}, {"0.lua", ""}}));
    EXPECT_EQ(package.ReadFile("A.lua"), std::nullopt);
}

TEST_F(FilePackageTest, AnInterruptedStoreIsUndone) {
    FilePackage package(path, FileAccess::ReadWrite);
    Store(package, "a.lua", "first");
    const std::string before = Hex();
    EXPECT_EXIT(StoreBeyondLimit(package), testing::KilledBySignal(SIGXFSZ), "");
    // Proves that the child really changed the file before it died; without that, the recovery
    // below would show nothing.
    ASSERT_NE(Hex(), before);
    // Saved now because the next opening uses up the undo file, and it is put back further down.
    const std::string undo = folder.Read("game/l64.pak.undo");

    EXPECT_EQ(Reopened(), (Entries{{"a.lua", "first"}}));
    EXPECT_EQ(Hex(), before);

    // What was left behind does not touch a package that has replaced the interrupted one.
    folder.Write("game/l64.pak.undo", undo);
    folder.Write("game/l64.pak", AsText(FilePackage::Build({{"b.lua", ToBytes("reinstalled")}})));
    EXPECT_EQ(Reopened(), (Entries{{"b.lua", "reinstalled"}}));
}

TEST_F(FilePackageTest, AFullDiskFailsTheStoreAndLeavesThePackageUsable) {
    FilePackage package(path, FileAccess::ReadWrite);
    Store(package, "a.lua", "first");
    const auto carryOn = [&] {
        // With the signal ignored, the write returns an error instead of ending the process, and
        // the store can throw.
        std::signal(SIGXFSZ, SIG_IGN);
        EXPECT_THROW(StoreBeyondLimit(package), Error);
        Store(package, "b.lua", "second");
        // Failed expectations in the child do not reach the parent, so they travel as the exit
        // code. _exit() also skips the exit handlers inherited from the parent.
        _exit(HasFailure());
    };
    EXPECT_EXIT(carryOn(), testing::ExitedWithCode(0), "");
    EXPECT_EQ(Reopened(), (Entries{{"a.lua", "first"}, {"b.lua", "second"}}));
}

TEST_F(FilePackageTest, OffsetsAndLengthsOutsideTheFileAreRefused) {
    const std::string sound(AsText(FilePackage::Build({{"a", ToBytes("1")}, {"b", ToBytes("2")}})));
    // The offsets follow from the layout. The header takes 16 bytes and the bodies 1 each, so the
    // table starts at 18. An entry is 18 bytes plus its id, which puts the second entry at 18 + 19
    // = 37 and its id at 37 + 18 = 55. Numbers are little-endian: a 1 in the third byte of a
    // position adds 65536, and 0x80 in the last byte of a length makes it negative.
    const std::tuple<const char*, size_t, char> faults[] = {
        {"table beyond the end", 10, 1}, {"table in the header", 8, 4}, {"id beyond the end", 19, 1},
        {"body beyond the end", 22, 1},  {"huge length", 27, 0x7f},     {"negative length", 27, '\x80'},
        {"id listed twice", 55, 'a'},
    };
    for (const auto& [fault, offset, byte] : faults) {
        std::string damaged = sound;
        damaged.at(offset) = byte;
        folder.Write("game/l64.pak", damaged);
        EXPECT_THROW(Reopened(), Error) << fault;
    }
    folder.Write("game/l64.pak", sound.substr(0, 10));
    EXPECT_THROW(Reopened(), Error);
    // The first eight bytes may differ and bytes may follow the table; neither keeps the package
    // from opening.
    folder.Write("game/l64.pak", "verflag!" + sound.substr(8) + "trailing bytes");
    EXPECT_EQ(Reopened().size(), 2u);
}

TEST_F(FilePackageTest, AFolderIsPackedAndMergedIntoAnotherPackage) {
    folder.Write("game/l64.pak",
                 AsText(FilePackage::Build({{"ui/b.lua", ToBytes("old")}, {"kept.lua", ToBytes("k")}})));
    folder.Write("src/ui/a.lua", "a");
    folder.Write("src/ui/b.lua", "newer");
    folder.Write("src/ui/deep/c.lua", "c");
    FilePackageUtil::PackFolder(folder / "game/patch.pak", folder / "src/", "ui");
    FilePackageUtil::CombinePackage(path, folder / "game/patch.pak");
    // The replaced entry keeps its place and the new one is appended. "ui/deep/c.lua" is absent
    // because packing does not enter subfolders.
    EXPECT_EQ(Reopened(), (Entries{{"ui/b.lua", "newer"}, {"kept.lua", "k"}, {"ui/a.lua", "a"}}));

    FilePackageManager manager(folder / "game");
    const FilePackage& patch = manager.OpenPackage("patch.pak");
    const FilePackage& base = manager.OpenPackage("l64.pak");
    FilePackage* holder = nullptr;
    const FilePackage::FileIndex* entry = nullptr;
    // Both packages hold this file by now, and the one opened first wins.
    EXPECT_TRUE(manager.FindFile("ui/a.lua", holder, entry) && holder == &patch);
    EXPECT_TRUE(manager.FindFile("kept.lua", holder, entry) && holder == &base);
    // Both pointers are still set from the search before, so this also shows that a failed search
    // resets them.
    EXPECT_FALSE(manager.FindFile("none.lua", holder, entry) || holder || entry);
}

}  // namespace
}  // namespace noxa::test
