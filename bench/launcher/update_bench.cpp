/*
 * Measures the launcher's two heavy jobs against command-line tools. The first row offers files
 * from a local server and times the client's update beside curl followed by xz, while it watches
 * memory and the length of frames. The second builds a database table from a text file of
 * statements and compares that with the sqlite3 program. In the first, Offer has to come before
 * Update, and each Update starts again from the file list that was there before any bulk file.
 */
#include <random>

#include "engine/core/hash.h"
#include "engine/core/text.h"
#include "engine/os/files.h"
#include "engine/os/this_process.h"
#include "harness.h"
#include "launcher/database/sqlite_helper.h"
#include "launcher/platform/platform.h"
#include "resources/base/patcher_util.h"
#include "resources/coders/coder.h"
#include "support/launcher/launcher_rig.h"
#include "support/programs.h"

namespace noxa {
namespace {

constexpr int kFileCount = 2000;
// 209,715,200 / 2000 gives 104,857 bytes a file, with the fraction dropped.
constexpr size_t kFileSize = 200 * 1024 * 1024 / kFileCount;
/// Encoding is slow and not what is measured, so the files share a few contents.
constexpr int kContentCount = 8;

/// It packs to about a third, as game content does.
Bytes MakeContent(unsigned seed) {
    // The same seed gives the same content, so HasLastFile can make the expected bytes again
    // without keeping them.
    std::mt19937 random(seed);
    std::string content;
    while (content.size() < kFileSize) content += Format("vertex {0} {1} weight {2};", random() % 9973, random() % 97, random() % 7);
    return ToBytes(content.substr(0, kFileSize));
}

/// A launched client, and a server that offers it files.
class UpdateBench {
public:
    UpdateBench() {
        m_Rig.Ship(m_Rig.Game("1.0.0"));
        m_Rig.Launch();
        m_Rig.AwaitHandOver();
        // Taken before any bulk file is offered: Offer adds to this list, and Update goes back to
        // it.
        m_Installed = GP_Launcher::Instance().CacheFileList()->Content;
    }

    void Offer(int count) {
        GP_FileListHandle list;
        list.Content = m_Installed;
        std::vector<std::pair<Bytes, uint32_t>> contents(kContentCount);
        for (unsigned seed = 0; auto& [stored, crc] : contents) {
            const Bytes content = MakeContent(seed++);
            GP_LZMACoder().Encode(content, stored, {});
            // The checksum is of the unpacked content, while the length given to the item below is
            // that of the packed bytes.
            crc = Crc32(content);
        }
        for (int i = 0; i < count; ++i) {
            // The contents are handed out in turn: file 1999 gets number 1999 % 8 = 7.
            const auto& [stored, crc] = contents[i % kContentCount];
            const std::string path = Format("bulk/{0}.lzma", i);
            const auto item = list.Content[path] = std::make_shared<GP_FileListItem>(path, "1.0.0", 16, true, false, true, true, true);
            item->L = static_cast<uint32_t>(stored.size());
            item->C = crc;
            m_Rig.server.files.Write("1.0.0/" + path, AsText(stored));
        }
        list.SaveToFile(m_Rig.server.files / "1.0.0/filelist.json");
        // Signed last, once the files and their list are in place.
        m_Rig.SignServer();
    }

    /// Returns the seconds that it took.
    double Update() {
        // Forgets the bulk files in the list and on disk, so that each run fetches all of them
        // again.
        GP_Launcher::Instance().CacheFileList()->Content = m_Installed;
        GP_Util::DeleteDirectory(m_Engine.home / "data/bulk");
        const Stopwatch watch;
        const Task<> update = GP_Platform::Instance().UpdateResAsync();
        // Plays the game's main loop while the update runs. A frame's time includes the sleep of 5
        // ms, and memory is sampled once a frame.
        for (Stopwatch frame; !update.IsDone(); frame.Restart()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            m_Engine.Step();
            peakBytes = std::max(peakBytes, this_process::ResidentBytes());
            longestFrame = std::max(longestFrame, frame.Seconds());
        }
        update.Result();
        return watch.Seconds();
    }

    double CurlThenXz() const {
        const test::TempFolder folder;
        // curl expands the bracketed range itself and puts the number in place of #1, so
        // bulk/7.lzma is saved as 7.lzma.
        const std::string urls = m_Rig.server.Url(Format("1.0.0/bulk/[0-{0}].lzma", kFileCount - 1));
        const Stopwatch watch;
        test::Output({"curl", "--silent", "--fail", "--parallel", "--parallel-max", "2", "--output", "#1.lzma", urls}, folder.Path());
        // Fifty files to a process make 2000 / 50 = 40 runs of xz, up to eight at a time.
        test::Output({"sh", "-c", "ls | xargs -P 8 -n 50 xz --decompress"}, folder.Path());
        return watch.Seconds();
    }

    bool HasLastFile() const {
        return m_Rig.Installed(Format("bulk/{0}.lzma", kFileCount - 1)) == AsText(MakeContent((kFileCount - 1) % kContentCount));
    }

    // Both maxima run over all updates and are never reset.
    int64_t peakBytes = 0;
    double longestFrame = 0;

private:
    // Declared before the rig, which refers to it: the engine is made first and destroyed last.
    test::TestEngine m_Engine;
    test::LauncherRig m_Rig{m_Engine};
    GP_FileListHandle::Items m_Installed;
};

}  // namespace

BENCH_ROW(resource_update, 1.25) {
    UpdateBench client;
    client.Offer(kFileCount / 10);
    client.Update();
    // Read now, before the full offer can raise it.
    const int64_t peakOfATenth = client.peakBytes;

    client.Offer(kFileCount);
    // Values in braces are evaluated from left to right, so the update runs before curl.
    bench::Sides best{client.Update(), client.CurlThenXz()};
    // Ten times the files may raise the peak by a quarter at most, so an update that held all
    // files in memory would show.
    bench::Require(client.peakBytes <= peakOfATenth * 5 / 4,
                   Format("memory stays level ({0} bytes against {1})", client.peakBytes, peakOfATenth));
    for (int run = 0; run < 2; ++run) best = {std::min(best.ours, client.Update()), std::min(best.floor, client.CurlThenXz())};
    bench::Require(client.HasLastFile(), "the files are installed");
    bench::Require(client.longestFrame < 0.5, "frames keep coming");
    return best;
}

BENCH_ROW(db_patch, 1.25) {
    // Counts the CREATE line too: ids run from 1 to 199,999, which is the number of rows checked
    // at the end.
    constexpr int kLines = 200'000;
    const test::TestEngine engine;
    std::string lines = "CREATE TABLE item(id INTEGER PRIMARY KEY, name TEXT, price INTEGER);\n";
    for (int id = 1; id < kLines; ++id) lines += Format("INSERT INTO item VALUES({0},'Sword of the {0}th valley',{1});\n", id, id % 977);
    engine.home.Write("data/cfg/item.txt", lines);
    // One transaction spares sqlite3 a commit for each insert, and the DROP lets every run use the
    // same database again.
    const std::string script = engine.home.Write("script", "BEGIN;\nDROP TABLE IF EXISTS item;\n" + lines + "COMMIT;\n");
    const auto item = std::make_shared<GP_FileListItem>();
    item->R = "cfg/item.txt";

    // Wall time, because sqlite3 works in a process of its own, which this thread's clock does not
    // see.
    const bench::Sides sides =
        bench::Compare([&] { GP_SqliteHelper::UpdateSqlite(engine.home / "ours", {item}, {}); },
                       [&] { test::Output({"sqlite3", engine.home / "floor", ".read " + script}); }, 5, bench::Clock::Wall);
    bench::Require(text::ParseInt(test::Output({"sqlite3", engine.home / "ours", "select count(*) from item"})) == kLines - 1,
                   "every row is stored");
    return sides;
}

}  // namespace noxa
