/*
 * Finds scenes by name among the bundles and turns them into loaded scenes, at once or over
 * frames. Load and LoadAsync both start the coroutine LoadLater, which ends in LoadNow; they
 * differ in the preparation that it awaits first. Caller and coroutine share one SceneOperation,
 * through which the progress and the scene come back. LoadNow looks the bundle up again by name,
 * so a load can still end without a scene if its bundle has closed by then.
 */
#include "engine/assets/scene_loader.h"

#include "engine/assets/bundle.h"
#include "engine/assets/bundle_content.h"
#include "engine/core/text.h"
#include "engine/core/time.h"
#include "engine/os/settings.h"
#include "engine/scene/application.h"

namespace noxa {
namespace {

using Operation = std::shared_ptr<SceneOperation>;

/// The open bundle that holds a scene; the built-in one comes last.
Bundle* BundleOf(std::string_view name) {
    Bundle* builtIn = Bundle::Resources();
    for (const Ref<Bundle>& bundle : Bundle::AllOpen()) {
        // Of several open bundles with this scene the first wins, and it hides a built-in scene of
        // the same name.
        if (bundle != builtIn && bundle->Content().FindScene(name)) return bundle.Get();
    }
    return builtIn && builtIn->Content().FindScene(name) ? builtIn : nullptr;
}

Bundle* RequireBundleOf(std::string_view name) {
    Bundle* bundle = BundleOf(name);
    if (!bundle) Log::Error("The scene \"{0}\" is neither built in nor in an open bundle", name);
    return bundle;
}

int BuildIndexOf(std::string_view name) {
    const auto names = text::SplitNonEmpty(Settings::Text("Scenes"), ';');
    // With "Menu;Level1" in the setting, "level1" gives 1; a name that is not listed gives -1.
    const auto found =
        std::ranges::find_if(names, [&](const auto& each) { return text::EqualsIgnoringCase(each, name); });
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

// The name is taken as a string of its own, since the caller's view may be gone when the coroutine
// resumes.
Task<> LoadLater(Operation operation, std::string name, LoadSceneMode mode, Task<> preparing) {
    // Both are noted before the first wait; afterwards they tell whether preparing ran into a
    // later frame, in which case no further wait is needed.
    const int begun = Time::FrameCount();
    const bool askedBetweenFrames = Application::IsBetweenFrames();
    co_await preparing;
    operation->progress = 0.5f;
    // As with assets: a later frame takes the decoded scene in before its updates. Asked while the loop waits between
    // frames, it is built before the next frame begins, though never inside the call that asked.
    if (Time::FrameCount() == begun && askedBetweenFrames && Application::IsBetweenFrames()) {
        co_await AfterMainThreadJobs();
    } else if (Time::FrameCount() == begun) {
        co_await NextFrame();
    }
    operation->scene = SceneLoader::LoadNow(name, mode);
    operation->progress = 1;
    // Set for a failed load too, where the scene is null, so that whoever polls the operation does
    // not wait forever.
    operation->isDone = true;
}

Task<> UnloadLater(Operation operation, std::shared_ptr<Scene> scene) {
    co_await NextFrame();
    Scenes::Unload(scene);
    operation->progress = 1;
    operation->isDone = true;
}

}  // namespace

void SceneOperation::Describe(TypeBuilder<SceneOperation>& type) {
    type.Field("progress", &SceneOperation::progress, Scripted | ReadOnly)
        .Field("isDone", &SceneOperation::isDone, Scripted | ReadOnly)
        .Field("scene", &SceneOperation::scene, Scripted | ReadOnly);
}

void SceneLoader::Describe(TypeBuilder<SceneLoader>& type) {
    type.Static("CanLoad", &CanLoad, Scripted)
        .Static("Load", &Load, Scripted)
        .Defaults(LoadSceneMode::Single)
        .Static("LoadAsync", &LoadAsync, Scripted)
        .Defaults(LoadSceneMode::Single)
        .Static("UnloadAsync", &UnloadAsync, Scripted);
}

bool SceneLoader::CanLoad(std::string_view name) {
    return BundleOf(name) != nullptr;
}

Operation SceneLoader::Load(std::string_view name, LoadSceneMode mode) {
    // An unknown name fails inside the call, so the caller gets null and not an operation that
    // ends empty.
    if (!RequireBundleOf(name)) return nullptr;
    const auto operation = std::make_shared<SceneOperation>();
    LoadLater(operation, std::string(name), mode, {});
    return operation;
}

Operation SceneLoader::LoadAsync(std::string_view name, LoadSceneMode mode) {
    Bundle* bundle = RequireBundleOf(name);
    if (!bundle) return nullptr;
    const auto operation = std::make_shared<SceneOperation>();
    // Hands over shared ownership of the content, so that the preparation can hold it while it
    // runs.
    LoadLater(operation, std::string(name), mode,
              BundleContent::Prepare(bundle->Content().shared_from_this(), std::string(name)));
    return operation;
}

std::shared_ptr<Scene> SceneLoader::LoadNow(std::string_view name, LoadSceneMode mode) {
    Bundle* bundle = RequireBundleOf(name);
    if (!bundle) return nullptr;
    // Needs no check, because RequireBundleOf picks a bundle only if FindScene finds this name in
    // it.
    const size_t file = *bundle->Content().FindScene(name);
    const std::string& path = bundle->Content().Archive().Files()[file].name;

    // Built first, so that a damaged scene leaves the present ones as they are.
    std::vector<SceneObject*> roots;
    if (!RunLogged([&] { roots = bundle->Content().BuildScene(file); })) return nullptr;
    // A scene from any other bundle gets -1, even if the setting lists its name.
    const int buildIndex = bundle == Bundle::Resources() ? BuildIndexOf(name) : -1;
    // The scene is called by the last part of its path: "levels/Cave" gives "Cave". Without a
    // slash, npos + 1 wraps to 0 and the whole path is kept.
    return Scenes::Open(
        path.substr(path.rfind('/') + 1), mode, [&] { return roots; }, buildIndex);
}

Operation SceneLoader::UnloadAsync(std::shared_ptr<Scene> scene) {
    // Also refuses the scene that Scenes::Kept gives, and any scene while fewer than two are
    // loaded.
    if (!scene || !scene->IsLoaded() || scene == Scenes::Kept() || Scenes::Loaded().size() < 2) return nullptr;
    const auto operation = std::make_shared<SceneOperation>();
    UnloadLater(operation, std::move(scene));
    return operation;
}

}  // namespace noxa
