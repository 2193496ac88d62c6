/*
 * Measures the resource code in three ways: LZMA decoding against the xz tool, many parallel
 * downloads against curl, and the loader's idle update with few and with many loaded assets. The
 * first two do the same work on both sides and go by wall time, since the tools run in processes
 * of their own. The helpers at the top make the test data and watch the heap while a piece of work
 * runs.
 */
#include <random>

#include "engine/os/file_stream.h"
#include "engine/os/this_process.h"
#include "harness.h"
#include "resources/coders/coder.h"
#include "resources/download/http_connection.h"
#include "resources/loader/assets.h"
#include "resources/loader/resource_manager.h"
#include "support/nginx.h"
#include "support/programs.h"
#include "support/resources/packed_content.h"

namespace noxa {
namespace {

/// Text of a small vocabulary, which compresses about as well as game data does.
void WriteWords(const std::string& path, int mebibytes) {
    // The default seed gives the same words on each run.
    std::mt19937 random;
    FileStream file(path, FileStream::Mode::Create);
    for (int i = 0; i < mebibytes; ++i) {
        std::string block;
        while (block.size() < 1 << 20) block += "item" + std::to_string(random() % 4000) + " ";
        // The loop above overshoots a little, so the block is cut to exactly 1 MiB, perhaps in the
        // middle of a word.
        file.Write(AsBytes(block).first(1 << 20));
    }
}

// Samples the heap about once a millisecond from a second thread, so a shorter spike can go
// unseen. The result is never negative, because the peak starts at the first reading and only
// rises.
int64_t PeakHeapGrowth(const std::function<void()>& work) {
    const int64_t before = this_process::HeapBytesInUse();
    int64_t peak = before;
    std::jthread watcher([&](const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            peak = std::max(peak, this_process::HeapBytesInUse());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    work();
    // Assigning an empty thread asks the watcher to stop and joins it, so that `peak` is read
    // below with no other thread writing it.
    watcher = {};
    return peak - before;
}

}  // namespace

BENCH_ROW(lzma_decode, 1.1) {
    const test::TempFolder folder;
    WriteWords(folder / "data", 64);
    // Without `-k`, xz removes `data` once it is compressed. The `data` compared at the end is
    // therefore what the tool decoded.
    test::Output({"xz", "--format=lzma", "--lzma1=preset=0,dict=4MiB", "data"}, folder.Path());

    const auto ours = [&] { GP_Coder::Decode(GP_CodeType::LZMAZip, folder / "data.lzma", folder / "ours"); };
    // `-k` keeps the archive for the next run, and `-f` lets a run overwrite the output of the one
    // before.
    const auto tool = [&] { test::Output({"xz", "--format=lzma", "-dkf", "--no-sparse", "data.lzma"}, folder.Path()); };
    // The shift binds before the comparison, so the bound is 8 MiB, against a dictionary of 4 MiB.
    bench::Require(PeakHeapGrowth(ours) < 8 << 20, "decoding needs little more memory than the dictionary");
    const bench::Sides sides = bench::Compare(ours, tool, 5, bench::Clock::Wall);
    bench::Require(folder.Read("ours") == folder.Read("data"), "both decode to the same bytes");
    return sides;
}

BENCH_ROW(http_download, 1.25) {
    constexpr int kFiles = 500;
    const test::Nginx server;
    test::TestEngine engine;
    for (int i = 0; i < kFiles; ++i) server.files.Write(std::to_string(i), std::string(256 << 10, 'x'));

    int run = 0;
    // Gives each run an empty folder and deletes the last run's. On the first call there is no
    // folder 0 to delete, which `remove_all` accepts.
    const auto newFolder = [&] {
        std::filesystem::remove_all(engine.home / std::to_string(run));
        std::filesystem::create_directory(engine.home / std::to_string(++run));
        return engine.home / std::to_string(run);
    };
    const auto ours = [&] {
        const std::string folder = newFolder();
        std::vector<Task<HttpConnection::Request>> downloads;
        for (int i = 0; i < kFiles; ++i) {
            downloads.push_back(HttpConnection::DownloadFileAsync(Format("{0}/{1}", folder, i), server.Url(ToText(i))));
        }
        // Waits only after all 500 downloads have been started, so that they can overlap.
        for (const auto& download : downloads) bench::Require(!download.Block()->IsError(), "every file arrives");
    };
    const auto tool = [&] {
        // curl gets the same cap on connections as our side. It expands the range in the URL
        // itself and names each file by the number in `#1`.
        test::Output({"curl", "-sf", "--noproxy", "*", "--parallel", "--parallel-immediate", "--parallel-max",
                      ToText(HttpConnection::maxConnection), "-o", "#1", server.Url(Format("[0-{0}]", kFiles - 1))},
                     newFolder());
    };
    return bench::Compare(ours, tool, 9, bench::Clock::Wall);
}

BENCH_ROW(loader_idle, 1.5) {
    constexpr int kAssets = 10000;
    const auto bundleOf = [](int asset) { return Format("bundle{0}", asset / 100); };
    test::TestEngine engine;
    test::BundleSources sources;
    for (int i = 0; i < kAssets; ++i) sources[bundleOf(i)][Format("asset{0}.txt", i)] = "text";
    test::InstallContent(engine, sources);

    std::vector<GP_Assets::Handle> assets;
    const auto idleStepsWith = [&](int count) {
        // Loads only what is still missing, so the call for 10,000 assets adds 9900 to the first
        // 100.
        for (int i = std::ssize(assets); i < count; ++i) {
            assets.push_back(GP_Assets::Doload<TextAsset>(bundleOf(i), Format("asset{0}", i), true));
        }
        engine.StepUntil([&] { return std::ranges::all_of(assets, &GP_Asset::IsDone); });
        bench::Require(assets.back()->GetAsset() != nullptr, "the assets are loaded");
        return bench::Best([] {
            for (int step = 0; step < 100000; ++step) GP_ResourceManager::Update();
        });
    };
    // Measured first, because the handles in `assets` only accumulate.
    const double few = idleStepsWith(100);
    return {idleStepsWith(kAssets), few};
}

}  // namespace noxa
