#include <algorithm>
#include <chrono>

#include "engine/core/error.h"
#include "engine/core/text.h"
#include "harness.h"
#include "support/folders.h"
#include "support/programs.h"

namespace noxa::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kStarts = 7;
/// What the sample's scripts print in the frame of their first `MainUpdate`, right after it.
constexpr std::string_view kGameLine = "News of";

/// The sample's content and game servers on loopback, and a home that a first start has installed into.
class InstalledSample {
public:
    InstalledSample() { Start(); }

    /// Seconds from the process's start to the line of its scripts' first frame.
    double Start() {
        const Clock::time_point start = Clock::now();
        ChildProcess client(Call({}));
        while (const auto line = client.ReadLine(test::kProgramTimeout)) {
            if (text::Contains(*line, kGameLine)) return std::chrono::duration<double>(Clock::now() - start).count();
        }
        throw Error("The sample ended before its scripts ran: " + client.Wait(test::kProgramTimeout).errors);
    }

    /// Seconds from the process's start to its end after one frame.
    double OneFrame() {
        const Clock::time_point start = Clock::now();
        const ProgramResult result = ChildProcess(Call({"--frames", "1"})).Wait(test::kProgramTimeout);
        if (result.status != 0) throw Error("The client failed in one frame: " + result.errors);
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

private:
    ProgramCall Call(std::vector<std::string> more) const {
        std::vector<std::string> command{test::ProgramPath("noxa"),
                                         "--headless",
                                         "--size",
                                         "160x90",
                                         "--package",
                                         test::SourcePath("build/sample/package"),
                                         "--home",
                                         m_Home.Path(),
                                         "--set",
                                         "DeployUrls=" + m_ContentAddress};
        command.insert(command.end(), more.begin(), more.end());
        ProgramCall call = test::Supervised(std::move(command));
        call.environment = {"NOXA_GAME_PORT=" + m_GamePort};
        return call;
    }

    test::TempFolder m_Home;
    ChildProcess m_Content{test::Supervised({"/usr/bin/python3", test::SourcePath("tools/servers/content_server.py"),
                                             test::SourcePath("build/sample/server")})};
    const std::string m_ContentAddress = m_Content.ReadLine(test::kProgramTimeout).value_or("");
    ChildProcess m_Game{test::Supervised({"/usr/bin/python3", test::SourcePath("tools/servers/game_server.py"),
                                          test::SourcePath("build/sample/package/settings.json")})};
    const std::string m_GamePort = m_Game.ReadLine(test::kProgramTimeout).value_or("");
};

double Median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

// The wait before the game appears on a second start of the sample, less the time of the same client that ends after
// one frame: what the launch adds to the process's own start, in seconds (the floor is 1). Wall time, since most of it
// is spent waiting; each start is paired with the one-frame run beside it, so that both meet the same machine.
BENCH_ROW(warm_start, 0.15) {
    InstalledSample sample;
    std::vector<double> added;
    for (int run = 0; run < kStarts; ++run) {
        const double start = sample.Start();
        added.push_back(start - sample.OneFrame());
    }
    return {Median(added), 1};
}

}  // namespace
}  // namespace noxa::bench
