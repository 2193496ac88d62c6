/*
 * Turns files held in memory into bundles for tests. PackBundle is the common step: OpenBundle
 * opens its result at once, InstallResources writes it into the package folder, and Spawn goes
 * through OpenBundle to build a single object from scene text.
 */
#include "support/content.h"

#include "engine/assets/bundle_content.h"
#include "engine/os/environment.h"
#include "engine/os/files.h"
#include "engine/scene/scene.h"
#include "support/folders.h"

namespace noxa::test {

Files SourceFiles(const std::string& folder) {
    const std::string root = SourcePath(folder);
    Files files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        // Keys are relative to the folder, so they do not depend on where the checkout lies.
        if (entry.is_regular_file()) files[entry.path().lexically_relative(root)] = AsText(ReadFile(entry));
    }
    return files;
}

Bytes PackBundle(const std::string& name, const Files& files) {
    std::map<std::string, Bytes> contents;
    for (const auto& [path, text] : files) contents[path] = ToBytes(text);
    std::vector<std::string> dependencies = BundleArchive::ReferencedBundles(contents);
    // Files that refer to their own bundle would otherwise make it depend on itself.
    std::erase(dependencies, name);
    return BundleArchive::Write(name, dependencies, contents);
}

Bundle& OpenBundle(const std::string& name, const Files& files) {
    return Bundle::Open(PackBundle(name, files));
}

void InstallResources(const Files& files) {
    WriteFileAtomically(Environment::Get().packageFolder + "/resources.bundle", PackBundle("resources", files));
}

SceneObject& Spawn(std::string_view json) {
    // Gives each bundle a name of its own, such as "spawned/1" and then "spawned/2".
    static int count = 0;
    const std::string name = Format("spawned/{0}", ++count);
    Bundle& bundle = OpenBundle(name, {{"object.scene", Format("{{\"objects\": [{0}]}}", json)}});
    SceneObject& object = *bundle.Content().BuildScene(0).front();
    // Comes after the scene is built from the bundle; false has to leave the object alive, as it
    // is moved and returned below.
    bundle.Unload(false);
    Scenes::MoveToScene(object, *Scenes::Active());
    return object;
}

}  // namespace noxa::test
