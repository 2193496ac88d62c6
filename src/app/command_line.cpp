/*
 * Turns the command line into a `CommandLine`, or throws an `Error` that says what the option
 * takes. `Parse` walks the arguments once and hands values that need checking to the small parsers
 * above it. Whether the needed options are there is checked after the walk, so options may come in
 * any order.
 */
#include "app/command_line.h"

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/text.h"

namespace noxa {
namespace {

constexpr int kLargestSide = 8192;

// Matches exactly, so "Android" with a capital is refused.
Platform ParsePlatform(const std::string& name) {
    if (name == "android") return Platform::Android;
    if (name == "ios") return Platform::IPhone;
    if (name == "windows") return Platform::Windows;
    if (name == "other") return Platform::Other;
    throw Error(Format("--platform is android, ios, windows or other, not \"{0}\"", name));
}

std::pair<int, int> ParseSize(const std::string& size) {
    const auto sides = text::Split(size, 'x');
    // Text that is no number becomes 0 and so fails the range check below.
    const int width = text::ParseInt(sides.front()).value_or(0);
    const int height = text::ParseInt(sides.back()).value_or(0);
    // "800" has a single part, which is both front and back and passes as a number, so the count
    // of parts must be checked as well. "800x600x1" fails on it too.
    if (sides.size() != 2 || std::min(width, height) < 1 || std::max(width, height) > kLargestSide) {
        throw Error(Format("--size is WxH with sides of 1 to {0}, not \"{1}\"", kLargestSide, size));
    }
    return {width, height};
}

int ParseFrames(const std::string& count) {
    // Text that is no number becomes -1 and is refused along with negative counts, while 0 is
    // accepted.
    const int frames = text::ParseInt(count).value_or(-1);
    if (frames < 0) throw Error(Format("--frames takes a count, not \"{0}\"", count));
    return frames;
}

std::pair<std::string, std::string> ParseSetting(const std::string& setting) {
    // Splits at the first equals sign: "A=b=c" sets A to "b=c", and "A=" sets it to an empty
    // value. Only a missing key or a missing sign is refused.
    const size_t equals = setting.find('=');
    if (equals == 0 || equals == std::string::npos) throw Error(Format("--set takes KEY=VALUE, not \"{0}\"", setting));
    return {setting.substr(0, equals), setting.substr(equals + 1)};
}

// A variable that is set but empty counts as unset. The folder need not exist yet, since the
// client creates it.
std::string DefaultHome() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return Format("{0}/noxa", data);
    if (const char* home = std::getenv("HOME"); home && *home) return Format("{0}/.local/share/noxa", home);
    throw Error("--home is needed, because the user has no home folder");
}

}  // namespace

// `Parse` does not read this text, so a new option needs both a line here and a branch there.
const char* const CommandLine::kUsage = R"(Usage: noxa --package DIR [options]

  --package DIR      the installed, read-only package
  --home DIR         writable state (default: "noxa" in the user's data home)
  --platform NAME    android (default), ios, windows or other
  --headless         draw without a window
  --size WxH         the screen's size (default: 1280x720)
  --frames N         quit after N frames
  --fixed-step       advance the clock by one frame's time each frame, never sleep, and let each frame's
                     background work end before the next
  --input FILE       replay pointer and key events from a text file
  --screenshot FILE  save the last frame as PNG
  --set KEY=VALUE    a deployment or device setting, over the package's settings.json
)";

CommandLine CommandLine::Parse(std::span<const std::string> arguments) {
    CommandLine line;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        // Moves `i` on, so that the loop does not take the value for an option. The next argument
        // is taken whatever it looks like: after `--home --headless` the home folder is
        // "--headless". `option` still refers to the option itself, which the error names.
        const auto value = [&]() -> const std::string& {
            if (++i == arguments.size()) throw Error(Format("{0} needs a value", option));
            return arguments[i];
        };
        if (option == "--help") {
            line.help = true;
            // Returns at once, so later arguments are not looked at and no package is asked for. A
            // bad argument before `--help` still throws.
            return line;
        } else if (option == "--package") {
            line.package = value();
        } else if (option == "--home") {
            line.home = value();
        } else if (option == "--platform") {
            line.platform = ParsePlatform(value());
        } else if (option == "--headless") {
            line.headless = true;
        } else if (option == "--size") {
            std::tie(line.width, line.height) = ParseSize(value());
        } else if (option == "--frames") {
            line.frames = ParseFrames(value());
        } else if (option == "--fixed-step") {
            line.fixedStep = true;
        } else if (option == "--input") {
            line.input = value();
        } else if (option == "--screenshot") {
            line.screenshot = value();
        } else if (option == "--set") {
            // Settings add up, whereas a repeated option with a single value keeps the last one.
            line.settings.push_back(ParseSetting(value()));
        } else {
            throw Error(Format("unknown option \"{0}\"; --help lists them", option));
        }
    }
    if (line.package.empty()) throw Error("--package is needed; --help lists the options");
    // Looked up only when needed, so a user without a home folder can still run with `--home`.
    if (line.home.empty()) line.home = DefaultHome();
    return line;
}

}  // namespace noxa
