// Feeds every reader of outside bytes mutated inputs, and stops at the first crash, hang or unbounded allocation.
//
//   noxa-fuzz [--reader NAME[,NAME...]] [--count N] [--seed S] [--first I] [--timeout SECONDS]
//             [--largest-allocation MIB] [--write FILE] [--list]
//
// Input I of a reader is the same for the same seed on every run, so a fault is made again by its "--first I
// --count 1". `--write FILE` saves the first input instead of reading it.

#include <sys/resource.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <ranges>

#include "app/types.h"
#include "engine/core/time.h"
#include "engine/os/environment.h"
#include "engine/os/files.h"
#include "engine/scene/application.h"
#include "fuzz/guards.h"
#include "fuzz/mutator.h"
#include "fuzz/readers.h"
#include "support/folders.h"

namespace noxa::fuzz {
namespace {

struct Options {
    std::vector<std::string> readers;
    uint64_t count = 1000;
    uint64_t seed = 1;
    uint64_t first = 0;
    std::string write;
    bool list = false;
    Limits limits;
};

[[noreturn]] void Usage(const std::string& problem) {
    std::cerr << "noxa-fuzz: " << problem
              << "\nusage: noxa-fuzz [--reader NAME[,NAME...]] [--count N] [--seed S] [--first I] [--timeout SECONDS]"
                 " [--largest-allocation MIB] [--write FILE] [--list]\n";
    std::exit(2);
}

uint64_t Number(const std::string& option, const char* text) {
    uint64_t value = 0;
    const std::string_view view(text);
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    if (error != std::errc() || end != view.data() + view.size()) Usage(option + " takes a whole number");
    return value;
}

Options Parse(int argc, char** argv) {
    Options options;
    options.limits.program = argv[0];
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--list") {
            options.list = true;
            continue;
        }
        if (i + 1 >= argc) Usage(option == "--help" ? "" : option + " needs a value");
        const char* value = argv[++i];
        if (option == "--reader") {
            for (const auto part : std::views::split(std::string_view(value), ','))
                options.readers.emplace_back(part.begin(), part.end());
        } else if (option == "--count") {
            options.count = Number(option, value);
        } else if (option == "--seed") {
            options.seed = Number(option, value);
        } else if (option == "--first") {
            options.first = Number(option, value);
        } else if (option == "--timeout") {
            options.limits.secondsPerInput = static_cast<double>(Number(option, value));
        } else if (option == "--largest-allocation") {
            options.limits.largestAllocation = Number(option, value) << 20;
        } else if (option == "--write") {
            options.write = value;
        } else {
            Usage("unknown option " + option);
        }
    }
    return options;
}

/// Counts of one reader's pass.
struct Tally {
    uint64_t read = 0;
    uint64_t refused = 0;
};

void ReadOne(const Reader& reader, uint64_t seed, uint64_t index, ByteSpan input, Tally& tally) {
    BeginInput(reader.name, seed, index, input);
    try {
        reader.read(input);
    } catch (const std::exception&) {
        ++tally.refused;
    } catch (...) {
        ReportFault("an exception that is no std::exception");
    }
    EndInput();
    ++tally.read;
}

void Run(const Options& options, Application& application, const std::vector<Reader>& readers) {
    for (const Reader& reader : readers) {
        const Stopwatch watch;
        Tally tally;
        for (const Bytes& seed : reader.seeds) {
            try {
                reader.read(seed);
            } catch (const std::exception& error) {
                ReportFault(reader.name + " refuses one of its own seeds: " + error.what());
            }
        }
        for (const Bytes& known : reader.regressions) ReadOne(reader, 0, 0, known, tally);

        for (uint64_t index = options.first; index < options.first + options.count; ++index) {
            const Bytes input = Mutate(reader.seeds, options.seed, reader.name, index);
            ReadOne(reader, options.seed, index, input, tally);
            // Routines and deferred destruction that an input started run their course.
            if (index % 16 == 15) application.Step(1.0 / 30);
        }
        application.Step(1.0 / 30);
        std::fprintf(stderr, "%-16s %10llu inputs  %10llu refused  %8.1f s\n", reader.name.c_str(),
                     static_cast<unsigned long long>(tally.read), static_cast<unsigned long long>(tally.refused),
                     watch.Seconds());
    }
}

int Main(int argc, char** argv) {
    const Options options = Parse(argc, argv);
#if !defined(__SANITIZE_ADDRESS__)
    // Caps what C libraries allocate too; the address checks reserve too much address space for this.
    const rlimit space{size_t{8} << 30, size_t{8} << 30};
    setrlimit(RLIMIT_AS, &space);
#endif
    // The readers log what they refuse, which would drown the report.
    const int report = dup(fileno(stdout));
    if (!std::freopen("/dev/null", "w", stdout)) return 1;

    // Several readers take files, and a million of them are written quicker to memory.
    if (!std::getenv("TMPDIR") && std::filesystem::is_directory("/dev/shm")) setenv("TMPDIR", "/dev/shm", 1);
    test::TempFolder package, home, scratch;
    Application application(Application::Options{.fixedStep = true});
    Environment::Get().packageFolder = package.Path();
    Environment::Get().homeFolder = home.Path();
    RegisterAllTypes(TypeRegistry::Get());
    std::vector<Reader> readers = MakeReaders(scratch.Path());

    if (options.list) {
        for (const Reader& reader : readers) dprintf(report, "%s\n", reader.name.c_str());
        return 0;
    }
    if (!options.readers.empty()) {
        std::vector<Reader> chosen;
        for (const std::string& name : options.readers) {
            const auto found = std::ranges::find(readers, name, &Reader::name);
            if (found == readers.end()) Usage("there is no reader " + name + "; --list names them");
            chosen.push_back(*found);
        }
        readers = std::move(chosen);
    }
    if (!options.write.empty()) {
        const Bytes input = Mutate(readers.at(0).seeds, options.seed, readers[0].name, options.first);
        WriteFileAtomically(options.write, AsText(input));
        return 0;
    }

    InstallGuards(options.limits);
    Run(options, application, readers);
    std::fprintf(stderr, "noxa-fuzz: no faults\n");
    return 0;
}

}  // namespace
}  // namespace noxa::fuzz

int main(int argc, char** argv) {
    return noxa::fuzz::Main(argc, argv);
}
