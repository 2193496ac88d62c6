/*
 * Builds every bundle, table and script of a source folder in memory, checks the result by loading
 * it as a client would, and writes it out. The constructor fills the release and keeps its own
 * copies of the bundles and scripts, along with the sprite ids found in text. Check opens those
 * copies and collects whatever the engine or the helpers here log as errors, so a helper reports a
 * fault by logging it and goes on. Write needs nothing from Check, and it is up to the caller to
 * run Check first.
 */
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
    // The text is the parsed JSON written out again, so the layout of version.json does not carry
    // over into the release.
    const Json version = source.ReadJson("version.json");
    if (version.IsNull()) throw Error("The source has no version.json");
    return version.Dump();
}

/// Replaces each navigation recipe with its baked mesh.
FileSet BakeNavigation(const std::string& bundle, const FileSet& files) {
    // The loop runs over the input while the copy is changed, which keeps the iterators valid and
    // lets each recipe see the source files rather than the results of others.
    FileSet baked = files;
    for (const auto& [path, content] : files) {
        if (!path.ends_with(".nav")) continue;
        const auto readSibling = [&](std::string_view sibling) {
            // A sibling is looked up relative to the recipe's folder. Normalizing turns
            // "maps/a/../b.obj" into "maps/b.obj", the form the keys have.
            const auto found = files.find((fs::path(path).parent_path() / sibling).lexically_normal());
            if (found == files.end()) throw Error(Format("there is no file {0}", sibling));
            return found->second;
        };
        try {
            const std::string name = fs::path(path).replace_extension();
            // A recipe "maps/town.nav" leaves the set, and "maps/town.navmesh" takes its place.
            baked[name + ".navmesh"] = BakeNavRecipe({name, content, {}, readSibling}).Write();
            baked.erase(path);
        } catch (const Error& error) {
            // The bundle and path are put in front here, since a message from the baking or from
            // readSibling does not say which recipe it concerns.
            throw Error(Format("{0}/{1}: {2}", bundle, path, error.what()));
        }
    }
    return baked;
}

// "icons.de" becomes "icons". Without a dot rfind gives npos, and the whole name is kept. Only the
// last dot counts, so a bundle name may contain dots itself if a variant follows.
std::string WithoutVariant(const std::string& folder) {
    return folder.substr(0, folder.rfind('.'));
}

/// "delivery.json" lists the beginnings of the names of the bundles that a partial build leaves out.
Delivery DeliveryOf(const std::string& bundle, const Json& deliveries) {
    const auto isListed = [&](std::string_view key) {
        const Json* prefixes = deliveries.Find(key);
        return prefixes && std::ranges::any_of(prefixes->Items(), [&](const Json& prefix) {
                   return bundle.starts_with(prefix.AsString());
               });
    };
    // BaseResource is tested first and wins for a bundle that both lists match. A bundle that
    // neither matches is shipped.
    if (isListed("BaseResource")) return Delivery::BaseResource;
    return isListed("Background") ? Delivery::Background : Delivery::Shipped;
}

std::string DidYouMean(std::string_view word, std::span<const std::string> names) {
    const auto nearest = text::Nearest(word, names);
    return nearest ? Format(" (did you mean `{0}`?)", *nearest) : "";
}

/// Why a streamed asset would load as nothing, or none. Every bundle is open while the content is checked.
std::optional<std::string> AssetFault(const DS_VirtualAsset& asset) {
    // A reference with either name empty asks for nothing, and so is no fault.
    if (asset.assetName.empty() || asset.bundleName.empty()) return std::nullopt;
    Bundle* bundle = Bundle::Find(asset.bundleName);
    if (!bundle) {
        std::vector<std::string> names;
        for (const Ref<Bundle>& open : Bundle::AllOpen()) names.push_back(open->Name());
        return Format("there is no bundle \"{0}\"{1}", asset.bundleName, DidYouMean(asset.bundleName, names));
    }
    // The bundle is known to be open at this point, so only the asset name can be wrong, and the
    // suggestion comes from this bundle's own assets.
    if (bundle->Contains(asset.assetName)) return std::nullopt;
    return Format("there is no asset \"{0}\" in the bundle {1}{2}", asset.assetName, asset.bundleName,
                  DidYouMean(asset.assetName, bundle->AssetNames()));
}

// Goes through the pieces, lightmaps and modification assets of a level and logs each fault
// without stopping, so that one run shows them all.
void CheckStreamedAssets(const std::string& place, const DS_SceneManager& level) {
    for (const auto& piece : level.scenePieces) {
        if (const auto fault = piece->virtualAsset ? AssetFault(*piece->virtualAsset) : std::nullopt) {
            Log::Error("{0}: {1}: piece {2}: {3}", place, level.Place(), piece->pieceIndex, *fault);
        }
    }
    // Light pieces are reported by their position in the list, counted here, while scene pieces
    // carry a number of their own.
    for (int index = 0; const auto& slot : level.lightPieces) {
        for (const auto& texture : slot->lightMaps) {
            if (const auto fault = AssetFault(*texture)) {
                Log::Error("{0}: {1}: light piece {2}: {3}", place, level.Place(), index, *fault);
            }
        }
        ++index;
    }
    for (const PropertyModificationAsset& record : level.ModificationAssets) {
        if (const auto fault = record.value ? AssetFault(*record.value) : std::nullopt) {
            Log::Error("{0}: {1}: the modification asset of {2}: {3}", place, level.Place(), record.propertyPath,
                       *fault);
        }
    }
}

/// The pieces above the highest layer that shows, which only a script that raises it brings in.
void WarnOfHiddenLayers(const std::string& place, const DS_SceneManager& level) {
    const int highest = DS_SceneManager::MaxVisibleLayer();
    const auto hidden =
        std::ranges::count_if(level.scenePieces, [&](const auto& piece) { return piece->layerIndex > highest; });
    if (hidden == 0) return;
    // This is a warning and not an error, so the listener in Check passes over it and the content
    // can still be packed.
    Log::Warning(
        "{0}: {1}: {2} piece(s) lie on layers above {3}, and show only where a script raises "
        "DS_SceneManager.MaxVisibleLayer to their layer",
        place, level.Place(), hidden, highest);
}

/// A streamed level is refused here with the line that the client would log, rather than losing its scenery at run
/// time.
void CheckStreamedLevels(const std::string& place, const SceneObject& root) {
    // Inactive objects are included, because a level that is switched off in the file may be
    // switched on later.
    for (const DS_SceneManager* level : root.GetComponentsInChildren<DS_SceneManager>(Inactive::Include)) {
        if (const auto refusal = DescriptionRefusal(*level)) {
            Log::Error("{0}: {1}", place, *refusal);
            // A refused level gets the one line for its refusal, with no further faults from a
            // description that will not be used.
            continue;
        }
        CheckStreamedAssets(place, *level);
        WarnOfHiddenLayers(place, *level);
    }
}

/// Faults in a language variant name its own folder.
Bundle& OpenFrom(const std::string& folder, const Bytes& content) {
    Bundle& bundle = Bundle::Open(content);
    bundle.Content().SetSourceFolder(folder);
    return bundle;
}

void LoadEverything(Bundle& bundle) {
    BundleContent& content = bundle.Content();
    const auto& files = content.Archive().Files();
    for (size_t file = 0; file < files.size(); ++file) {
        const std::string place = Format("{0}/{1}{2}", content.SourceFolder(), files[file].name, files[file].extension);
        // The try block is inside the loop, so a file that fails is logged and the files after it
        // are still loaded.
        try {
            if (files[file].extension == ".scene") {
                for (SceneObject* root : content.BuildScene(file)) {
                    CheckStreamedLevels(place, *root);
                    // The roots go at once, so the objects of one scene are not around when the
                    // next is built.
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
    // The quotes are part of the match but not of group 1, so "coin@uires/shop" in quotes yields
    // the id alone. The expression is built once and shared by all calls.
    static const Regex id(R"re("([^"@\s]+@uires/[^"\s]+)")re");
    for (const auto& [path, content] : files) {
        // The other kinds of file are left out, since only these four are searched as text.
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
    // An atlas is tried first, then a single sprite, whose own name is then the only one. An atlas
    // without sprites gives an empty list, not none, so the caller reports a missing sprite rather
    // than a missing atlas.
    if (auto* atlas = static_cast<SpriteAtlasData*>(bundle->Load(source.assetName, TypeOf<SpriteAtlasData>()))) {
        for (const Ref<Sprite>& sprite : atlas->sprites) {
            // Empty slots in an atlas are skipped, as they have no name to read.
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
    // The resources bundle has no dependencies and is not added to the release. It is kept apart
    // for Check to open and for Write to put into the package.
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
    // Without tables there is no database either.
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
    // All names are gathered before the first bundle is built, because a bundle may refer to one
    // whose folder comes later.
    for (const auto& [folder, files] : folders) names.insert(WithoutVariant(folder));

    for (const auto& [folder, files] : folders) {
        Release::BundleFile bundle{.name = WithoutVariant(folder)};
        // For "icons.de" the name has 5 characters, and the variant starts after the dot, at 6:
        // "de". A folder without a variant equals its name and leaves the field unset.
        if (bundle.name != folder) bundle.variant = folder.substr(bundle.name.size() + 1);
        // The name without the variant decides, so all variants of a bundle are delivered alike.
        bundle.delivery = DeliveryOf(bundle.name, deliveries);
        // A text that only looks like a reference names no bundle; a real one that does not is found by Check.
        FindSpriteIds(folder, files, m_SpriteIds);
        bundle.dependencies = BundleArchive::ReferencedBundles(files);
        // A bundle does not depend on itself, and names without a folder in the source are
        // dropped.
        std::erase_if(bundle.dependencies,
                      [&](const auto& name) { return name == bundle.name || !names.contains(name); });
        bundle.content = BundleArchive::Write(bundle.name, bundle.dependencies, BakeNavigation(folder, files));
        // The names are read back from the packed bytes, and so reflect the files after baking.
        bundle.assetNames = BundleArchive(bundle.content, 0).AssetNames();
        // The key is the folder, because variants share a name and would overwrite each other. The
        // copy has to be taken before the bundle is moved into the release.
        m_Bundles[folder] = bundle.content;
        m_Release.AddBundle(std::move(bundle));
    }
}

void Packer::AddPlainFiles(const SourceFolder& source) {
    for (auto& [path, content] : source.Below("game")) m_Release.AddFile("game/" + path, {std::move(content)});
}

void Packer::Check() const {
    std::vector<std::string> faults;
    // Everything logged above a warning counts as a fault, whether it comes from the checks here
    // or from the engine while it loads.
    const auto listener = Log::AddListener([&](const LogEntry& entry) {
        if (entry.type != LogType::Log && entry.type != LogType::Warning) faults.push_back(entry.message);
    });
    // The faults are thrown together, and printed once by the caller.
    Log::SetErrorsPrinted(false);
    // Runs on every way out, including the throw at the end and an exception from a check.
    // Printing comes back on, the listener goes before the list it writes to does, and no bundle
    // stays open.
    const ScopeExit done([&] {
        Log::SetErrorsPrinted(true);
        Log::RemoveListener(listener);
        for (const Ref<Bundle>& bundle : Bundle::AllOpen()) bundle->Unload(true);
    });

    CheckScripts(m_Scripts);
    Bundle::Open(m_Resources);
    for (const auto& [folder, content] : m_Bundles) {
        // One folder for each name is opened. The map is sorted, so "icons" comes before
        // "icons.de" and the plain folder is taken where there is one, otherwise the first
        // variant.
        if (!Bundle::Find(WithoutVariant(folder))) OpenFrom(folder, content);
    }
    // Loading starts only when all bundles are open, since a reference into a bundle that is still
    // closed would be reported as missing.
    for (const Ref<Bundle>& bundle : Bundle::AllOpen()) LoadEverything(*bundle);
    CheckSpriteIds();
    // Variants share a name, so each further one takes the place of the one before it.
    for (const auto& [folder, content] : m_Bundles) {
        Bundle* open = Bundle::Find(WithoutVariant(folder));
        // Plain folders were loaded above, and so was a variant that was opened for lack of a
        // plain folder. Neither is loaded a second time.
        if (folder == WithoutVariant(folder) || open->Content().SourceFolder() == folder) continue;
        // The bundle in place has to close before the variant opens under the same name. Find
        // gives a bundle here each time, because one of every name was opened above and each swap
        // puts another in its place.
        open->Unload(false);
        LoadEverything(OpenFrom(folder, content));
    }
    if (!faults.empty()) throw Error(text::Join(faults, "\n"));
}

void Packer::CheckSpriteIds() const {
    for (const auto& [place, id] : m_SpriteIds) {
        const auto source = AS_SpriteManager::ParseSpriteId(id);
        const auto names = SpritesOf(source);
        // The sprite's name is what stands before the last "@": "coin" in "coin@uires/shop".
        const std::string name = id.substr(0, id.rfind('@'));
        // No list means that the bundle or its asset is missing, and then no sprite name can be
        // suggested. A list without the name is the other fault, and the nearest name in it is
        // offered.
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
    // The resources bundle and the settings belong to an installed package alone. A run with just
    // a server folder ends here.
    if (packageFolder.empty()) return;
    WriteFileAtomically(packageFolder + "/resources.bundle", m_Resources);
    // A source without settings.json leaves none in the package.
    if (!m_Settings.IsNull()) WriteFileAtomically(packageFolder + "/settings.json", m_Settings.Dump(4));
}

}  // namespace noxa
