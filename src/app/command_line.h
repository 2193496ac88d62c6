#pragma once

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/os/environment.h"

namespace noxa {

/// The client's options; `kUsage` says what each means.
struct CommandLine {
    static const char* const kUsage;

    /// Throws `Error` with one line that says what is wrong.
    static CommandLine Parse(std::span<const std::string> arguments);

    bool help = false;
    std::string package;
    std::string home;
    Platform platform = Platform::Android;
    bool headless = false;
    int width = 1280;
    int height = 720;
    std::optional<int> frames;
    bool fixedStep = false;
    std::string input;
    std::string screenshot;
    std::vector<std::pair<std::string, std::string>> settings;
};

}  // namespace noxa
