/*
 * Opens archives of content as bundles and loads assets from them by name. An archive is read on
 * the calling thread or on the pool, then Admit wraps it in a Bundle and enters it in OpenBundles,
 * which Find and AllOpen read. Loading is left to BundleContent, which an asynchronous load shares
 * while it decodes. Dispose takes the name out again, so that a bundle of that name can be opened
 * afresh.
 */
#include "engine/assets/bundle.h"

#include "engine/assets/bundle_content.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/core/time.h"
#include "engine/os/environment.h"
#include "engine/os/files.h"

namespace noxa {
namespace {

using SharedArchive = std::shared_ptr<const BundleArchive>;

struct OpenBundles {
    OrderedMap<std::string, Ref<Bundle>> byName;
};

SharedArchive ReadArchive(const std::string& path, uint32_t crc) {
    Bytes bytes = ReadFile(path);
    try {
        return std::make_shared<BundleArchive>(std::move(bytes), crc);
    } catch (const Error& error) {
        // The archive is given bytes and no path, so the path is added here. ReadFile stands
        // outside the `try`, and its errors pass unchanged.
        throw Error(Format("{0}: {1}", path, error.what()));
    }
}

Bundle& Admit(const SharedArchive& archive) {
    auto& open = Service<OpenBundles>().byName;
    if (open.contains(archive->Name())) throw Error(Format("The bundle {0} is open already", archive->Name()));
    // The right side of the assignment is evaluated first, so if Create throws, no empty entry is
    // left to block the name.
    return *(open[archive->Name()] = Create<Bundle>(archive));
}

Task<Ref<Bundle>> AdmitWhenRead(Task<SharedArchive> reading) {
    const SharedArchive archive = co_await reading;
    co_return Admit(archive);
}

Task<Ref<Object>> LoadPrepared(Ref<Bundle> bundle, std::string name, const Type* type) {
    const int begun = Time::FrameCount();
    co_await BundleContent::Prepare(bundle->Content().shared_from_this(), name);
    // Never done in the frame that asked, but in a later one as soon as the pool has decoded it: a wait for the next
    // frame there would only end after that frame's updates, which then see the load a frame late.
    if (Time::FrameCount() == begun) co_await NextFrame();
    // The bundle may have been destroyed during the waits, in which case its handle is null and so
    // is the result.
    co_return bundle ? bundle->Load(name, *type) : nullptr;
}

}  // namespace

void Bundle::Describe(TypeBuilder<Bundle>& type) {
    type.Method("Contains", &Bundle::Contains, Scripted)
        .Method(
            "Load",
            [](Bundle& bundle, std::string_view name, const Type* wanted) {
                return bundle.Load(name, wanted ? *wanted : TypeOf<Object>());
            },
            Scripted)
        .Defaults(nullptr)
        .Method("Unload", &Bundle::Unload, Scripted)
        .StaticProperty("resources", &Resources, Scripted);
}

Bundle::Bundle(SharedArchive archive) : m_Content(std::make_shared<BundleContent>(std::move(archive))) {
    SetName(m_Content->Archive().Name());
}

Bundle& Bundle::Open(const std::string& path, uint32_t crc) {
    return Admit(ReadArchive(path, crc));
}

Bundle& Bundle::Open(Bytes file) {
    return Admit(std::make_shared<BundleArchive>(std::move(file), 0));
}

Task<Ref<Bundle>> Bundle::OpenAsync(std::string path, uint32_t crc) {
    return AdmitWhenRead(RunOnPool([path = std::move(path), crc] { return ReadArchive(path, crc); }));
}

Task<Ref<Bundle>> Bundle::OpenAsync(Bytes file, uint32_t crc) {
    // `mutable` lets the job move the bytes out of its closure instead of copying them, so it can
    // run once. The return type is spelled out because make_shared gives a pointer to a non-const
    // archive.
    return AdmitWhenRead(RunOnPool([file = std::move(file), crc]() mutable -> SharedArchive {
        return std::make_shared<BundleArchive>(std::move(file), crc);
    }));
}

Bundle* Bundle::Find(std::string_view name) {
    const auto& open = Service<OpenBundles>().byName;
    const std::string key = text::ToLower(name);
    if (const auto found = open.find(key); found != open.end()) return found->second.Get();
    // The resources bundle alone is opened on demand. A missing file gives null, while a damaged
    // one throws from Open.
    if (key != kResourcesBundle) return nullptr;
    const std::string path = Environment::Get().packageFolder + "/resources.bundle";
    return std::filesystem::exists(path) ? &Open(path) : nullptr;
}

std::vector<Ref<Bundle>> Bundle::AllOpen() {
    std::vector<Ref<Bundle>> all;
    for (const auto& [name, bundle] : Service<OpenBundles>().byName) all.push_back(bundle);
    return all;
}

Bundle* Bundle::Resources() {
    return Find(kResourcesBundle);
}

const std::vector<std::string>& Bundle::Dependencies() const {
    return m_Content->Archive().Dependencies();
}

std::vector<std::string> Bundle::AssetNames(std::string_view extension) const {
    return m_Content->Archive().AssetNames(extension);
}

bool Bundle::Contains(std::string_view name) const {
    return !m_Content->Archive().Find(name).empty();
}

Object* Bundle::Load(std::string_view name, const Type& type) {
    try {
        return IsAlive() ? m_Content->Load(name, type) : nullptr;
    } catch (const Error& error) {
        Log::Error(error.what());
        return nullptr;
    }
}

Task<Ref<Object>> Bundle::LoadAsync(std::string name, const Type& type) {
    return LoadPrepared(this, std::move(name), &type);
}

bool Bundle::HoldsScene() const {
    return std::ranges::count(m_Content->Archive().Files(), ".scene", &BundleArchive::File::extension) > 0;
}

void Bundle::Unload(bool destroyLoaded) {
    // Dispose releases with false, so the caller's choice has to be carried out before the bundle
    // is destroyed.
    m_Content->Release(destroyLoaded);
    DestroyImmediate();
}

void Bundle::Dispose() {
    m_Content->Release(false);
    // Erased by the archive's name, which is the key that Admit used; SetName may have given the
    // bundle another.
    Service<OpenBundles>().byName.erase(m_Content->Archive().Name());
}

}  // namespace noxa
