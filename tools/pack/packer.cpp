#include "pack/packer.h"


#include "engine/assets/bundle.h"
#include "engine/assets/bundle_content.h"
#include "engine/core/scope_exit.h"
#include "engine/core/text.h"
#include "engine/nav/nav_recipe.h"
#include "engine/os/files.h"
#include "engine/os/regex.h"
#include "engine/scene/scene_object.h"
#include "pack/scripts.h"
#include "pack/table_database.h"
#include "resources/base/path_sets.h"
#include "ui/sprites/as_asset.h"
#include "ui/sprites/as_sprite_manager.h"
#include "world/streaming/description_check.h"
#include "world/streaming/scene_manager.h"

namespace noxa {
namespace {

namespace fs = std::filesystem;

std::string VersionText(const SourceFolder& source) {
    const Json version = source.ReadJson("version.json");
    if (version.IsNull()) throw Error("The source has no version.json");
    return version.Dump();
}

/// Replaces each navigation recipe with its baked mesh.
FileSet BakeNavigation(const std::string& bundle, const FileSet& files) {
    FileSet baked = files;
    for (const auto& [path, content] : files) {
        if (!path.ends_with(".nav")) continue;
        const auto readSibling = [&](std::string_view sibling) {
            const auto found = files.find((fs::path(path).parent_path() / sibling).lexically_normal());
            if (found == files.end()) throw Error(Format("there is no file {0}", sibling));
            return found->second;
        };
        try {
            const std::string name = fs::path(path).replace_extension();
            baked[name + ".navmesh"] = BakeNavRecipe({name, content, {}, readSibling}).Write();
            baked.erase(path);
        } catch (const Error& error) {
            throw Error(Format("{0}/{1}: {2}", bundle, path, error.what()));
        }
    }
    return baked;
}

std::string WithoutVariant(const std::string& folder) {
    return folder.substr(0, folder.rfind('.'));
}

/// "delivery.json" lists the beginnings of the names of the bundles that a partial build leaves out.
Delivery DeliveryOf(const std::string& bundle, const Json& deliveries) {
    const auto isListed = [&](std::string_view key) {
        const Json* prefixes = deliveries.Find(key);
        return prefixes && std::ranges::any_of(prefixes->Items(), [&](const Json& prefix) { return bundle.starts_with(prefix.AsString()); });
    };
    if (isListed("BaseResource")) return Delivery::BaseResource;
    return isListed("Background") ? Delivery::Background : Delivery::Shipped;
}

/// A streamed level is refused here with the line that the client would log, rather than losing its scenery at run
/// time.
void CheckStreamedLevels(const std::string& place, const SceneObject& root) {
    for (const DS_SceneManager* level : root.GetComponentsInChildren<DS_SceneManager>(Inactive::Include)) {
        if (const auto refusal = DescriptionRefusal(*level)) Log::Error("{0}: {1}", place, *refusal);
    }
}

void LoadEverything(Bundle& bundle) {
    BundleContent& content = bundle.Content();
    const auto& files = content.Archive().Files();
    for (size_t file = 0; file < files.size(); ++file) {
        const std::string place = Format("{0}/{1}{2}", bundle.Name(), files[file].name, files[file].extension);
        try {
            if (files[file].extension == ".scene") {
                for (SceneObject* root : content.BuildScene(file)) {
                    CheckStreamedLevels(place, *root);
                    root->DestroyImmediate();
                }
            } else if (files[file].extension == ".template") {
                if (auto* root = static_cast<SceneObject*>(content.Load(files[file].name, TypeOf<SceneObject>()))) {
                    CheckStreamedLevels(place, *root);
                }
            } else {
                content.Load(files[file].name, TypeOf<Bundle>());  // Nothing is of this type, so every file is tried.
            }
        } catch (const Error& error) {
            Log::Error(error.what());
        }
    }
}

/// Each text of the form "Name@uires/atlas" in a content file or a script, which the client takes for a sprite id.
/// Ids put together at run time, or written in the short form, are not seen.
void FindSpriteIds(const std::string& folder, const FileSet& files, std::vector<Packer::SpriteUse>& found) {
    static const Regex id(R"re("([^"@\s]+@uires/[^"\s]+)")re");
    for (const auto& [path, content] : files) {
        if (!path.ends_with(".template") && !path.ends_with(".scene") && !path.ends_with(".asset") &&
            !path.ends_with(".lua")) {
            continue;
        }
        const std::string place = folder.empty() ? path : folder + "/" + path;
        const std::string text(content.begin(), content.end());
        for (const RegexMatch& match : id.Matches(text)) found.push_back({place, match.groups[1].value});
    }
}

/// The names of the sprites that an atlas asset holds, or none if the bundle or its asset does not exist.
std::optional<std::vector<std::string>> SpritesOf(const AS_SpriteManager::SourceName& source) {
    Bundle* bundle = Bundle::Find(source.bundleName);
    if (!bundle) return std::nullopt;
    std::vector<std::string> names;
    if (auto* atlas = static_cast<SpriteAtlasData*>(bundle->Load(source.assetName, TypeOf<SpriteAtlasData>()))) {
        for (const Ref<Sprite>& sprite : atlas->sprites) {
            if (sprite) names.push_back(sprite->Name());
        }
    } else if (auto* sprite = static_cast<Sprite*>(bundle->Load(source.assetName, TypeOf<Sprite>()))) {
        names.push_back(sprite->Name());
    } else {
        return std::nullopt;
    }
    return names;
}

}  // namespace

Packer::Packer(const SourceFolder& source)
    : m_Release(VersionText(source)), m_Settings(source.ReadJson("settings.json")) {
    const std::string resources(kResourcesBundle);
    m_Resources = BundleArchive::Write(resources, {}, BakeNavigation(resources, source.Below(resources)));
    AddTables(source);
    AddBundles(source);
    m_Scripts = source.Below("lua");
    FindSpriteIds("lua", m_Scripts, m_SpriteIds);
    AddScripts(m_Release, m_Scripts);
    AddPlainFiles(source);
}

/// A device gets the database with the package, and from then on only the tables that change.
void Packer::AddTables(const SourceFolder& source) {
    const FileSet tables = source.Below(PatchNames::ConfigFolderName);
    if (tables.empty()) return;
    for (const auto& [name, content] : tables) {
        m_Release.AddFile(Format("{0}/{1}", PatchNames::ConfigFolderName, name),
                          {.content = content, .delivery = Delivery::Patch, .compressed = true});
    }
    m_Release.AddFile(Format("{0}/{1}", PatchNames::GameFolderName, PatchNames::CfgDBFileName),
                      {.content = MakeTableDatabase(tables), .compressed = true, .updated = false});
}

void Packer::AddBundles(const SourceFolder& source) {
    const auto folders = source.Bundles();
    const Json deliveries = source.ReadJson("delivery.json");
    std::set<std::string> names;
    for (const auto& [folder, files] : folders) names.insert(WithoutVariant(folder));

    for (const auto& [folder, files] : folders) {
        Release::BundleFile bundle{.name = WithoutVariant(folder)};
        if (bundle.name != folder) bundle.variant = folder.substr(bundle.name.size() + 1);
        bundle.delivery = DeliveryOf(bundle.name, deliveries);
        // A text that only looks like a reference names no bundle; a real one that does not is found by Check.
        FindSpriteIds(folder, files, m_SpriteIds);
        bundle.dependencies = BundleArchive::ReferencedBundles(files);
        std::erase_if(bundle.dependencies,
                      [&](const auto& name) { return name == bundle.name || !names.contains(name); });
        bundle.content = BundleArchive::Write(bundle.name, bundle.dependencies, BakeNavigation(folder, files));
        bundle.assetNames = BundleArchive(bundle.content, 0).AssetNames();
        m_Bundles[folder] = bundle.content;
        m_Release.AddBundle(std::move(bundle));
    }
}

void Packer::AddPlainFiles(const SourceFolder& source) {
    for (auto& [path, content] : source.Below("game")) m_Release.AddFile("game/" + path, {std::move(content)});
}

void Packer::Check() const {
    std::vector<std::string> faults;
    const auto listener = Log::AddListener([&](const LogEntry& entry) {
        if (entry.type != LogType::Log && entry.type != LogType::Warning) faults.push_back(entry.message);
    });
    const ScopeExit done([&] {
        Log::RemoveListener(listener);
        for (const Ref<Bundle>& bundle : Bundle::AllOpen()) bundle->Unload(true);
    });

    CheckScripts(m_Scripts);
    Bundle::Open(m_Resources);
    for (const auto& [folder, content] : m_Bundles) {
        if (!Bundle::Find(WithoutVariant(folder))) Bundle::Open(content);
    }
    for (const Ref<Bundle>& bundle : Bundle::AllOpen()) LoadEverything(*bundle);
    CheckSpriteIds();
    // Variants share a name, so each further one takes the place of the one before it.
    for (const auto& [folder, content] : m_Bundles) {
        if (folder == WithoutVariant(folder)) continue;
        Bundle::Find(WithoutVariant(folder))->Unload(false);
        LoadEverything(Bundle::Open(content));
    }
    if (!faults.empty()) throw Error(text::Join(faults, "\n"));
}

void Packer::CheckSpriteIds() const {
    for (const auto& [place, id] : m_SpriteIds) {
        const auto source = AS_SpriteManager::ParseSpriteId(id);
        const auto names = SpritesOf(source);
        const std::string name = id.substr(0, id.rfind('@'));
        if (!names) {
            Log::Error("{0}: the sprite id \"{1}\" names no atlas: there is no asset {2} in a bundle {3}", place, id,
                       source.assetName, source.bundleName);
        } else if (std::ranges::find(*names, name) == names->end()) {
            const auto nearest = text::Nearest(name, *names);
            Log::Error("{0}: there is no sprite \"{1}\" in the atlas {2}{3}", place, name, source.bundleName,
                       nearest ? Format(" (did you mean `{0}`?)", *nearest) : "");
        }
    }
}

void Packer::Write(const std::string& packageFolder, const std::string& serverFolder) {
    m_Release.Write(packageFolder, serverFolder);
    if (packageFolder.empty()) return;
    WriteFileAtomically(packageFolder + "/resources.bundle", m_Resources);
    if (!m_Settings.IsNull()) WriteFileAtomically(packageFolder + "/settings.json", m_Settings.Dump(4));
}

}  // namespace noxa
