/*
 * Starts the client: it parses the options, checks the package, makes the home folder, loads the
 * settings, opens the devices, loads the first scene and runs the frames. The order in `RunClient`
 * matters, because later steps read what earlier ones set up, above all the environment and the
 * settings. Failures in these helpers are thrown as `Error` with the file or folder at fault in
 * the message, and pass out of `RunClient` to its caller.
 */
#include "app/client.h"

#include <cstdio>

#include "app/command_line.h"
#include "app/types.h"
#include "engine/assets/bundle.h"
#include "engine/assets/scene_loader.h"
#include "engine/audio/mixer.h"
#include "engine/core/format.h"
#include "engine/core/json.h"
#include "engine/core/text.h"
#include "engine/gfx/device/graphics_info.h"
#include "engine/gfx/device/screen.h"
#include "engine/gui/rect_mapping.h"
#include "engine/input/replay.h"
#include "engine/input/window_input.h"
#include "engine/os/files.h"
#include "engine/os/settings.h"
#include "engine/scene/application.h"
#include "framework/lua/lua_script_mgr.h"
#include "script/lua_state.h"

namespace noxa {
namespace {

namespace fs = std::filesystem;

// The package is checked before the environment is touched or a folder is made, so a wrong
// `--package` leaves nothing behind on the disk.
void SetUpEnvironment(const CommandLine& options, std::span<const std::string> commandLine) {
    const std::string versionFile = options.package + "/version.json";
    if (!fs::is_regular_file(versionFile)) {
        throw Error(Format("{0} is not a package: it has no version.json", options.package));
    }
    // The launcher would offer to retry a broken version file for ever, and the package is read-only.
    try {
        // This error is caught just below too, so that it gets the file's name in front like a
        // parse error.
        if (!Json::Parse(ReadTextFile(versionFile)).IsObject()) throw Error("it is not a JSON object");
    } catch (const Error& error) {
        throw Error(Format("{0}: {1}", versionFile, error.what()));
    }
    Environment& environment = Environment::Get();
    // `canonical` needs a path that exists. The check of version.json has proved it for the
    // package, while the home folder is created first.
    environment.packageFolder = fs::canonical(options.package);
    environment.platform = options.platform;
    environment.commandLine.assign(commandLine.begin(), commandLine.end());
    try {
        fs::create_directories(options.home);
        // Set before the data and cache folders are asked for, which belong to this home.
        environment.homeFolder = fs::canonical(options.home);
        fs::create_directories(environment.DataFolder());
        fs::create_directories(environment.CacheFolder());
    } catch (const fs::filesystem_error& error) {
        throw Error(Format("the home folder {0} cannot be made: {1}", options.home, error.code().message()));
    }
}

// The file is optional, but a damaged one stops the start. Options from `--set` are applied after
// it, in the order given, so that they go over the file's values.
void LoadSettings(const CommandLine& options) {
    if (const std::string path = options.package + "/settings.json"; fs::exists(path)) {
        try {
            Settings::Load(Json::Parse(ReadTextFile(path)));
        } catch (const Error& error) {
            throw Error(Format("{0}: {1}", path, error.what()));
        }
    }
    for (const auto& [key, value] : options.settings) Settings::Set(key, value);
}

/// With the setting "LogLiveCounts", the last line before the shut-down tells what is alive, for runs that look for
/// leaks.
void LogLiveCountsAtQuit() {
    // Read once, here, so the settings must be loaded before this is called.
    if (!Settings::Flag("LogLiveCounts", false)) return;
    Application::Quitting().Connect([] {
        const LuaState* lua = LuaScriptMgr::Instance().GetLuaState();
        Log::Info(
            Format("Alive at the end: {0} objects, {1} bundles, {2} graphics resources, {3} Lua references, {4} "
                   "shader programs",
                   ObjectTable::LiveCount(), Bundle::AllOpen().size(), DeviceResources::live,
                   lua ? lua->HostReferenceCount() : 0, DeviceResources::programs));
    });
}

// Empty entries are skipped, so with ";menu;town" the first scene is "menu". A scene that cannot
// be found and one that fails to load give different errors.
void LoadFirstScene() {
    const auto scenes = text::SplitNonEmpty(Settings::Text("Scenes"), ';');
    if (scenes.empty() || !SceneLoader::CanLoad(scenes.front())) {
        throw Error("the package has no first scene: the setting \"Scenes\" must name one of resources.bundle");
    }
    if (!SceneLoader::LoadNow(scenes.front())) throw Error("the package's first scene is damaged");
}

}  // namespace

int RunClient(std::span<const std::string> commandLine) {
    // Skips the program's name, so the command line must have at least one element.
    const CommandLine options = CommandLine::Parse(commandLine.subspan(1));
    // Answered before anything is set up, so help needs neither a package nor a home folder.
    if (options.help) {
        std::fputs(CommandLine::kUsage, stdout);
        return 0;
    }

    // Lives until the function returns, so the screenshot and the exit status are still taken with
    // the application in place.
    Application application(
        {.fixedStep = options.fixedStep, .drewSomething = [] { return DrawStats::Current().drawCalls > 0; }});
    SetUpEnvironment(options, commandLine);
    LoadSettings(options);
    // Comes before the first scene is loaded, so that the types are known by then.
    RegisterAllTypes(TypeRegistry::Get());
    Screen::Open({.width = options.width, .height = options.height, .headless = options.headless});
    // A headless run opens no audio device.
    if (!options.headless) Mixer::Get().OpenDevice();
    ListenToWindowInput();
    // The events name a place by a path and a point within it. The lambda turns these into a
    // screen point when the replay asks for one.
    if (!options.input.empty())
        Replay::Parse(ReadTextFile(options.input), options.input).Play([](std::string_view path, Vector2 within) {
            return RectMapping::ScreenPointOf(path, within);
        });
    // Connected before the run, so that the handler is there whenever the application quits.
    LogLiveCountsAtQuit();
    LoadFirstScene();
    application.Run(options.frames);
    if (!options.screenshot.empty()) Screen::SaveScreenshot(options.screenshot);
    return Application::ExitStatus();
}

}  // namespace noxa
