/*
 * Loads objects from a bundle's files in two steps: Decode reads and parses a file without
 * touching engine objects, and Import builds the objects from the result. Load finds the files for
 * a name, imports them as needed and picks the object of the wanted type; references met on the
 * way come back through Resolve, which may call Load again, here or in another bundle. Prepare
 * runs the decoding step ahead on the pool and leaves its results in the file states, where the
 * next import takes them. Release gives up the recorded objects and resets those states.
 */
#include "engine/assets/bundle_content.h"

#include <set>

#include "engine/assets/bundle.h"
#include "engine/core/log.h"
#include "engine/core/ordered_map.h"
#include "engine/core/scope_exit.h"
#include "engine/core/text.h"
#include "engine/reflect/registry.h"
#include "engine/scene/template.h"

namespace noxa {
namespace {

constexpr std::string_view kBuiltInPrefix = "builtin:";

std::string ShortName(const BundleArchive::File& file) {
    // Without a slash, rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept.
    return file.name.substr(file.name.rfind('/') + 1);
}

/// The object itself, or the component of a template's root, if that is what is wanted.
Object* As(Object* object, const Type& wanted) {
    if (!object || object->GetType().Is(wanted)) return object;
    const auto* root = dynamic_cast<SceneObject*>(object);
    return root ? root->GetComponent(wanted) : nullptr;
}

}  // namespace

// Receives the objects of one file's import. Each is recorded twice: in the file's state, where
// Pick finds it by part, and in m_Owned, which Release goes through.
class BundleContent::Sink final : public ImportSink {
public:
    Sink(BundleContent& content, size_t file)
        : m_Content(content), m_File(file), m_Loader(content.MakeLoader(content.SourceOf(file))) {}

    void Add(Object& object) override { Keep({}, object, ShortName(m_Content.Archive().Files()[m_File])); }
    // The part is lower-cased because Locate lower-cases the part it looks for and Pick compares
    // exactly; the object's name keeps the original case.
    void AddPart(std::string_view part, Object& object) override { Keep(text::ToLower(part), object, part); }
    const JsonLoader& Loader() override { return m_Loader; }
    void Warn(std::string_view message) override { Log::Warning("{0}: {1}", m_Content.SourceOf(m_File), message); }

private:
    void Keep(std::string part, Object& object, std::string_view name) {
        if (object.Name().empty()) object.SetName(std::string(name));
        m_Content.m_Files[m_File].objects.push_back({std::move(part), object});
        m_Content.m_Owned.emplace_back(object);
    }

    BundleContent& m_Content;
    size_t m_File;
    JsonLoader m_Loader;
};

// m_Files runs parallel to the archive's file list, one index serving both. It is never resized,
// so a FileState reference stays valid while nested loads import other files.
BundleContent::BundleContent(std::shared_ptr<const BundleArchive> archive)
    : m_Archive(std::move(archive)), m_Files(m_Archive->Files().size()) {}

// Uses only the archive and static lookups, and leaves the creation of objects to the returned
// function, so that it can run on the pool.
BundleContent::Decoded BundleContent::Decode(const BundleArchive& archive, size_t index) {
    const BundleArchive::File& file = archive.Files()[index];
    AssetFile source{
        file.name, archive.Read(file.path), {}, [&](std::string_view path) {
            // Paths are relative to the file's own folder and must be normalized, since entries
            // are found by exact name: "../textures/bark.png" asked for by "models/oak.fbx"
            // becomes "textures/bark.png".
            return archive.Read((std::filesystem::path(file.path).parent_path() / path).lexically_normal());
        }};
    if (IsDescription(file.extension)) return {Json::Parse(AsText(source.bytes)), {}};
    // "oak.png" has its settings in "oak.png.json", an entry that the archive leaves out of its
    // file list. Descriptions have returned by now and take no settings.
    if (const std::string settings = file.path + ".json"; archive.Has(settings)) {
        try {
            source.settings = Json::Parse(AsText(archive.Read(settings)));
        } catch (const Error& error) {
            throw Error(Format("its import settings, {0}, are damaged: {1}",
                               std::filesystem::path(settings).filename().string(), error.what()));
        }
    }
    if (const Importer* importer = Importers::Find(file.extension)) return {{}, (*importer)(source)};
    // A file that no importer handles becomes a TextAsset with its raw bytes.
    return {{}, [bytes = std::move(source.bytes)](ImportSink& sink) {
                auto& asset = Create<TextAsset>();
                asset.bytes = bytes;
                sink.Add(asset);
            }};
}

std::shared_ptr<const BundleContent::Decoded> BundleContent::TakeDecoded(size_t file) {
    // A prepared result is used once and then let go; a later import of the same file decodes it
    // afresh.
    if (auto prepared = std::exchange(m_Files[file].prepared, nullptr)) return prepared;
    return std::make_shared<Decoded>(Decode(*m_Archive, file));
}

void BundleContent::Import(size_t index) {
    FileState& state = m_Files[index];
    const BundleArchive::File& file = m_Archive->Files()[index];
    state.objects.clear();
    // Tells a nested Load that this file is under way, so that files referring to each other do
    // not import one another without end. The guard resets it on a throw as well.
    state.importing = true;
    const ScopeExit done([&] { state.importing = false; });
    try {
        const auto decoded = TakeDecoded(index);
        Sink sink(*this, index);
        if (file.extension == ".template") {
            SceneObject& root = Template::Load(decoded->description, SourceOf(index), sink.Loader());
            // Sink only names objects whose name is empty, so a root whose description gives no
            // name is named after the file here.
            if (!decoded->description.Find("name")) root.SetName(ShortName(file));
            sink.Add(root);
        } else if (file.extension == ".asset") {
            // Added before it is filled, so that assets can refer to each other.
            Object& asset = MakeAsset(decoded->description, TypeOf<Asset>());
            sink.Add(asset);
            sink.Loader().Load(decoded->description, ToValue(asset), SourceOf(index));
        } else {
            decoded->import(sink);
        }
    } catch (const std::exception& error) {
        // A half-built file must not be picked later. Its objects stay in m_Owned until Release,
        // and the next Load tries the import again.
        state.objects.clear();
        throw Error(Format("{0}: {1}", SourceOf(index), error.what()));
    }
}

// Tries the whole name as a file first, then splits at each slash from the left. "models/oak/bark"
// is tried as a file, then as "models" with the part "tree/bark" in place of "oak/bark" if so
// written, and so on; the first split whose file exists wins.
BundleContent::Location BundleContent::Locate(std::string_view name) const {
    if (auto files = m_Archive->Find(name); !files.empty()) return {std::move(files), {}};
    for (size_t slash = name.find('/'); slash != std::string_view::npos; slash = name.find('/', slash + 1)) {
        if (auto files = m_Archive->Find(name.substr(0, slash)); !files.empty()) {
            return {std::move(files), text::ToLower(name.substr(slash + 1))};
        }
    }
    return {};
}

// Several objects may share a part, so the search goes on until one also fits the type.
Object* BundleContent::Pick(size_t file, std::string_view part, const Type& type) const {
    for (const Loaded& loaded : m_Files[file].objects) {
        if (Object* found = loaded.part == part ? As(loaded.object.Get(), type) : nullptr) return found;
    }
    return nullptr;
}

// Goes through the files of that name until one yields the wanted type, importing on the way those
// not yet loaded. With "oak.png" and "oak.template", asking for a type that only the template has
// may import the image first. Null means that no file had it.
Object* BundleContent::Load(std::string_view name, const Type& type) {
    Location location = Locate(name);
    // Of files that share a name, one that is only raw bytes (a model's buffer, say) is the last resort.
    std::ranges::stable_partition(location.files, [&](size_t file) {
        const std::string& extension = m_Archive->Files()[file].extension;
        return IsDescription(extension) || Importers::Find(extension);
    });
    for (const size_t file : location.files) {
        if (Object* found = Pick(file, location.part, type)) return found;
        const auto& objects = m_Files[file].objects;
        // An empty list means the file was not imported or gave nothing; a dead reference means
        // that one of its objects was destroyed. Either way the whole file is imported again,
        // which makes new objects for its other parts too.
        const bool intact =
            !objects.empty() && std::ranges::all_of(objects, [](const Loaded& each) { return !!each.object; });
        // An intact file has nothing more to offer, and one being imported would recurse. Scenes
        // are left to BuildScene: their decoded form has no import function to call.
        if (intact || m_Files[file].importing || m_Archive->Files()[file].extension == ".scene") continue;
        Import(file);
        if (Object* found = Pick(file, location.part, type)) return found;
    }
    return nullptr;
}

std::optional<size_t> BundleContent::FindScene(std::string_view name) const {
    for (const size_t file : m_Archive->Find(name)) {
        if (m_Archive->Files()[file].extension == ".scene") return file;
    }
    return std::nullopt;
}

// Each call builds new objects. The roots are not recorded in m_Files or m_Owned, so Release does
// not touch them, though assets written inline in the scene do go to m_Owned.
std::vector<SceneObject*> BundleContent::BuildScene(size_t file) {
    try {
        const auto decoded = TakeDecoded(file);
        return Template::LoadAll(decoded->description["objects"], SourceOf(file), MakeLoader(SourceOf(file)));
    } catch (const std::exception& error) {
        throw Error(Format("{0}: {1}", SourceOf(file), error.what()));
    }
}

/// What one load decodes ahead. The pool and the main thread take turns with it, never both at once: the pool follows
/// the references between files, and the main thread comes in only to keep the results and to open a bundle.
struct BundleContent::Preparation {
    /// A bundle as the pool may read it: its files, and which of them were in hand before the load began.
    struct Source {
        std::shared_ptr<BundleContent> content;
        // A copy made on the main thread, so that the pool need not read the file states, which
        // the main thread changes.
        std::vector<bool> inHand;
    };
    struct Job {
        std::shared_ptr<Source> source;
        size_t file;
        // Stays null if decoding failed.
        std::shared_ptr<const Decoded> decoded;
    };

    /// Main thread only.
    Preparation() {
        // Registers the open bundles up front, so that WantAhead can look them up on the pool
        // without asking Bundle.
        for (const Ref<Bundle>& bundle : Bundle::AllOpen()) SourceOf(bundle->Content());
    }

    /// Main thread only: this may open the built-in bundle.
    void Want(BundleContent& from, std::string_view reference) {
        // HomeOf cuts "@bundle" off `reference` before WantIn sees it.
        if (BundleContent* home = from.HomeOf(reference)) WantIn(SourceOf(*home), reference);
    }

    /// Any thread, while it has the preparation to itself.
    void WantAhead(const std::shared_ptr<Source>& from, const std::string& reference) {
        std::string_view name = reference;
        std::shared_ptr<Source> home = from;
        if (const size_t at = name.rfind('@'); at != std::string_view::npos) {
            // Archive names are lower-cased too, so this matches the keys of byName.
            const std::string bundle = text::ToLower(name.substr(at + 1));
            const auto found = byName.find(bundle);
            if (found == byName.end()) {
                // Any other bundle that is not open has nothing to decode.
                if (bundle == kResourcesBundle) unresolved.push_back({from, reference});
                return;
            }
            home = found->second;
            name = name.substr(0, at);
        }
        WantIn(home, name);
    }

    /// Main thread only: what was loaded meanwhile has no use for its decoded files.
    void Keep() {
        const auto kept = std::exchange(done, std::make_shared<std::vector<Job>>());
        for (Job& job : *kept) {
            FileState& state = job.source->content->m_Files[job.file];
            if (state.objects.empty()) state.prepared = std::move(job.decoded);
        }
        // The list is emptied first, and Want may fill `wanted` again, which gives Prepare another
        // turn.
        for (const auto& [from, reference] : std::exchange(unresolved, {})) Want(*from->content, reference);
    }

    std::shared_ptr<std::vector<Job>> wanted = std::make_shared<std::vector<Job>>();
    std::shared_ptr<std::vector<Job>> done = std::make_shared<std::vector<Job>>();

private:
    std::shared_ptr<Source> SourceOf(BundleContent& content) {
        std::shared_ptr<Source>& source = byName[content.Archive().Name()];
        if (source && source->content.get() == &content) return source;
        source = std::make_shared<Source>(Source{content.shared_from_this(), {}});
        for (const FileState& state : content.m_Files) {
            source->inHand.push_back(!state.objects.empty() || state.prepared);
        }
        return source;
    }

    void WantIn(const std::shared_ptr<Source>& home, std::string_view name) {
        for (const size_t file : home->content->Locate(name).files) {
            // A file is queued at most once per preparation, so references that form a circle come
            // to an end.
            if (home->inHand[file] || !seen.emplace(home->content.get(), file).second) continue;
            wanted->push_back({home, file, nullptr});
        }
    }

    TextMap<std::shared_ptr<Source>> byName;
    std::set<std::pair<const BundleContent*, size_t>> seen;
    std::vector<std::pair<std::shared_ptr<Source>, std::string>> unresolved;
};

// The parameters are taken by value, so that they live in the coroutine across its suspensions.
Task<> BundleContent::Prepare(std::shared_ptr<BundleContent> content, std::string name) {
    const auto preparation = std::make_shared<Preparation>();
    preparation->Want(*content, name);
    while (!preparation->wanted->empty()) {
        co_await DecodeAhead(preparation);
        preparation->Keep();
    }
}

Task<> BundleContent::DecodeAhead(std::shared_ptr<Preparation> preparation) {
    // Round by round, since only a decoded description tells what else is needed; a hop to the main thread between
    // rounds would cost a frame each.
    co_await ToPool();
    while (!preparation->wanted->empty()) {
        // The round's jobs are moved out because WantAhead adds to `wanted` while they are being
        // walked.
        const auto jobs = std::exchange(preparation->wanted, std::make_shared<std::vector<Preparation::Job>>());
        std::vector<Task<>> decoding;
        for (Preparation::Job& job : *jobs) {
            // The result lives with the jobs, since a load that is given up at shut-down leaves the decoding running.
            decoding.push_back(RunOnPool([archive = job.source->content->m_Archive, file = job.file,
                                          result = std::shared_ptr<decltype(job.decoded)>(jobs, &job.decoded)] {
                try {
                    *result = std::make_shared<Decoded>(Decode(*archive, file));
                } catch (const std::exception&) {
                    // The load itself meets the fault again, and reports it.
                }
            }));
        }
        const Task<> all = WhenAll(std::move(decoding));
        co_await all;

        for (Preparation::Job& job : *jobs) {
            // A failed file is left out, so its state gets nothing prepared and Load decodes it
            // itself.
            if (!job.decoded) continue;
            std::vector<std::string> texts;
            CollectTexts(job.decoded->description, texts);
            // Every text is tried, reference or not; one that names no file finds nothing in
            // Locate and queues nothing.
            for (const std::string& text : texts) preparation->WantAhead(job.source, text);
            preparation->done->push_back(std::move(job));
        }
    }
}

// Objects destroyed earlier have null references and are skipped. Resetting the states also drops
// unused decoded files, and a later Load imports from the archive again.
void BundleContent::Release(bool destroy) {
    for (const Ref<Object>& object : std::exchange(m_Owned, {})) {
        if (object) destroy ? object->DestroyImmediate() : Asset::Abandon(*object);
    }
    for (FileState& state : m_Files) state = {};
}

// "oak@forest" becomes "oak" and gives the content of "forest", or null if Bundle::Find has none;
// the reference is cut in both cases.
BundleContent* BundleContent::HomeOf(std::string_view& reference) {
    const size_t at = reference.rfind('@');
    if (at == std::string_view::npos) return this;
    Bundle* other = Bundle::Find(reference.substr(at + 1));
    reference = reference.substr(0, at);
    return other ? &other->Content() : nullptr;
}

// The loader holds `this`, so it must not outlive the content; `source` is copied into it.
JsonLoader BundleContent::MakeLoader(const std::string& source) {
    return {.onFault =
                [source](const std::string& fault) {
                    // A fault that already begins with the source is not given the prefix twice.
                    Log::Error(fault.starts_with(source) ? fault : source + ": " + fault);
                },
            .resolve = [this, source](const Json& reference,
                                      const Type& wanted) { return &Resolve(reference, wanted, source); }};
}

Object& BundleContent::Resolve(const Json& reference, const Type& wanted, const std::string& source) {
    if (reference.IsObject()) {
        Object& asset = MakeAsset(reference, wanted);
        // Recorded before it is filled, so that Release reaches it even if loading throws. It
        // belongs to no file's list, so no name finds it.
        m_Owned.emplace_back(asset);
        MakeLoader(source).Load(reference, ToValue(asset), asset.GetType().Name());
        return asset;
    }

    const std::string& full = reference.AsString();
    std::string_view name = full;
    Object* found = nullptr;
    if (name.starts_with(kBuiltInPrefix)) {
        found = As(Importers::FindBuiltIn(name.substr(kBuiltInPrefix.size())), wanted);
    } else if (BundleContent* home = HomeOf(name)) {
        found = home->Load(name, wanted);
        // Only a reference without "@bundle" leaves `name` equal to `full`. So "oak" falls back to
        // the built-in bundle, while "oak@forest" is looked for in "forest" alone.
        if (!found && name == full && Bundle::Resources()) found = Bundle::Resources()->Content().Load(name, wanted);
    } else {
        throw Error(Format("the bundle of \"{0}\" is not open", full));
    }
    if (!found) throw Error(Format("there is no {0} \"{1}\"", wanted.Name(), full));
    return *found;
}

Object& BundleContent::MakeAsset(const Json& description, const Type& wanted) {
    const Json* name = description.Find("type");
    const Type& type = name ? TypeRegistry::Get().Require(name->AsString()) : wanted;
    // The type must fit what is wanted and be a kind of Asset, but not Asset itself. An ".asset"
    // file is loaded with Asset as the wanted type, so it has to state its "type"; an inline one
    // may omit it where the wanted type is already specific.
    if (!type.Is(wanted) || !type.Is(TypeOf<Asset>()) || &type == &TypeOf<Asset>()) {
        throw Error(Format("\"type\" must name an asset that is a {0}", wanted.Name()));
    }
    return type.NewObject();
}

std::string BundleContent::SourceOf(size_t file) const {
    return m_Archive->Name() + "/" + m_Archive->Files()[file].path;
}

}  // namespace noxa
