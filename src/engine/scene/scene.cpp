/*
 * Keeps the list of loaded scenes and creates, empties and switches them. The shared state sits in
 * one SceneList service, which the static Scenes methods read and change. Open lists the new
 * scene, unloads the others in single mode, links the built roots and then wakes them together;
 * Unload takes a scene off the list before it destroys the objects. Signals fire after the list
 * has changed, so handlers see the new state.
 */
#include "engine/scene/scene.h"

#include "engine/core/service.h"
#include "engine/core/text.h"
#include "engine/core/time.h"

namespace noxa {
namespace {

struct SceneList {
    // Stays out of `loaded`, so Find, single-mode loads and Unload do not reach it.
    std::shared_ptr<Scene> kept = std::make_shared<Scene>("Kept", -1);
    // An unnamed scene is there from the start, in `loaded` too, so Active() is not null before
    // the first Open.
    std::shared_ptr<Scene> active = std::make_shared<Scene>("", -1);
    std::vector<std::shared_ptr<Scene>> loaded{active};
    Signal<Scene&, LoadSceneMode> sceneLoaded;
    Signal<Scene&> sceneUnloaded;
    Signal<Scene&, Scene&> activeSceneChanged;
};

SceneList& List() {
    return Service<SceneList>();
}

}  // namespace

void Describe(TypeBuilder<LoadSceneMode>& type) {
    type.Constant("Single", LoadSceneMode::Single).Constant("Additive", LoadSceneMode::Additive);
}

void Scene::Describe(TypeBuilder<Scene>& type) {
    type.Property("name", &Scene::Name, Scripted)
        .Property("buildIndex", &Scene::BuildIndex, Scripted)
        .Property("isLoaded", &Scene::IsLoaded, Scripted)
        .Method("GetRootObjects", [](const Scene& scene) {
            const auto roots = scene.Roots();
            return std::vector<Ref<SceneObject>>(roots.begin(), roots.end());
        }, Scripted);
}

std::vector<SceneObject*> Scene::Roots() const {
    std::vector<SceneObject*> roots;
    for (const Transform* root : m_Roots) roots.push_back(&root->Owner());
    return roots;
}

void Scenes::Describe(TypeBuilder<Scenes>& type) {
    type.StaticProperty("loaded", &Loaded, Scripted)
        .StaticProperty("active", &Active, Scripted)
        .Static("Find", &Find, Scripted)
        .Static("SetActive", &SetActive, Scripted)
        .Static("MoveToScene", &MoveToScene, Scripted);
}

const std::vector<std::shared_ptr<Scene>>& Scenes::Loaded() {
    return List().loaded;
}

std::shared_ptr<Scene> Scenes::Find(std::string_view name) {
    for (const auto& scene : Loaded()) {
        if (text::EqualsIgnoringCase(scene->Name(), name)) return scene;
    }
    return nullptr;
}

std::shared_ptr<Scene> Scenes::Kept() {
    return List().kept;
}

std::shared_ptr<Scene> Scenes::Active() {
    return List().active;
}

bool Scenes::SetActive(const std::shared_ptr<Scene>& scene) {
    if (!scene || !scene->IsLoaded() || scene == Kept()) return false;
    // A copy, since the argument may refer to an entry of `loaded`, as it does in Unload, and a
    // handler can change that list.
    const auto next = scene;
    if (const auto previous = std::exchange(List().active, next); previous != next) {
        ActiveSceneChanged().Fire(*previous, *next);
    }
    return true;
}

std::shared_ptr<Scene> Scenes::Open(std::string name, LoadSceneMode mode,
                                    const std::function<std::vector<SceneObject*>()>& build, int buildIndex) {
    const auto scene = std::make_shared<Scene>(std::move(name), buildIndex);
    const auto previous = Active();
    const auto others = Loaded();
    // Goes on the list before the others leave, because Unload refuses the last scene: with A
    // loaded, the list becomes A, B and then B.
    List().loaded.push_back(scene);
    if (mode == LoadSceneMode::Single) {
        // Set directly, not through SetActive: Unload then finds its scene inactive and picks no
        // successor, and the signal can wait until the roots are awake.
        List().active = scene;
        for (const auto& other : others) Unload(other);
        Time::MarkLevelLoad();
    }

    std::vector<Component*> awakened;
    for (SceneObject* root : build ? build() : std::vector<SceneObject*>()) {
        root->Link(nullptr, scene.get());
        // Collects here and settles after the loop, so handlers of the first root can already find
        // the last one.
        root->SpreadActive(awakened);
    }
    SceneObject::Settle(awakened);

    if (mode == LoadSceneMode::Single) ActiveSceneChanged().Fire(*previous, *scene);
    SceneLoaded().Fire(*scene, mode);
    return scene;
}

bool Scenes::Unload(const std::shared_ptr<Scene>& given) {
    // Keeps the scene alive through the erase and the handlers, even if the argument is an entry
    // of `loaded` itself.
    const auto scene = given;
    auto& loaded = List().loaded;
    if (loaded.size() < 2 || std::ranges::find(loaded, scene) == loaded.end()) return false;
    std::erase(loaded, scene);
    scene->m_Loaded = false;
    // Moves on while the old scene still has its objects; `loaded` has at least one entry left
    // after the size test.
    if (scene == Active()) SetActive(loaded.front());
    DestroyObjects(*scene);
    SceneUnloaded().Fire(*scene);
    return true;
}

void Scenes::MoveToScene(SceneObject& object, Scene& scene) {
    if (!scene.IsLoaded()) throw Error(Format("The scene {0} is not loaded", scene.Name()));
    object.GetTransform().SetParent(nullptr);
    if (object.m_Scene != &scene && !object.IsBeingDestroyed()) object.MoveTo(nullptr, &scene);
}

void Scenes::DestroyObjects(Scene& scene) {
    // Again until nothing is left: handlers may put objects there.
    while (!scene.m_Roots.empty()) {
        for (SceneObject* root : scene.Roots()) {
            // Roots() was a snapshot, so a handler may have destroyed or moved this root since;
            // Dispose clears m_Scene.
            if (root->m_Scene == &scene) root->DestroyImmediate();
            // It is still here if its own destruction, further up the stack, led to this one.
            if (root->m_Scene == &scene) {
                root->m_Transform->Unlink();
                root->SetSceneRecursively(nullptr);
            }
        }
    }
}

void Scenes::DestroyAllObjects() {
    for (const auto& scene : std::vector(Loaded())) DestroyObjects(*scene);
    // What was kept last stands on what was kept before it.
    const auto roots = Kept()->Roots();
    for (auto root = roots.rbegin(); root != roots.rend(); ++root) (*root)->DestroyImmediate();
}

Signal<Scene&, LoadSceneMode>& Scenes::SceneLoaded() {
    return List().sceneLoaded;
}

Signal<Scene&>& Scenes::SceneUnloaded() {
    return List().sceneUnloaded;
}

Signal<Scene&, Scene&>& Scenes::ActiveSceneChanged() {
    return List().activeSceneChanged;
}

}  // namespace noxa
