/*
 * Counts the requests for each sprite source and loads or unloads the source later, in `Update`. A
 * request parses its id into a source, raises the count, and is either answered from the loaded
 * sprites or queued. A source whose count leaves or reaches zero joins the update list, which
 * `Update` works through. All of this shares one `SpriteCache`. The attempt number of a source
 * ties queued requests and running loads to one load, so that results arriving after an unload are
 * dropped.
 */
#include "ui/sprites/as_sprite_manager.h"

#include "engine/core/text.h"
#include "engine/core/time.h"
#include "engine/gfx/resources/shared_asset.h"
#include "engine/gfx/resources/texture.h"
#include "engine/os/environment.h"
#include "engine/os/files.h"
#include "framework/assets/resource_manager.h"
#include "ui/sprites/web_picture.h"

namespace noxa {

namespace {

struct SpriteCache {
    TextMap<AS_Asset> CachedAssets;     // Never shrinks, so pointers to its entries hold.
    std::vector<AS_Asset*> UpdateList;  // Those whose count has left or reached zero.
    std::set<std::string, std::less<>> MissingIds;  // Each is logged once.
};

std::string CacheFolder() {
    return Environment::Get().CacheFolder() + "/img/";
}

bool IsFromNet(const AS_Asset& source) {
    return source.BundleName == AS_SpriteManager::netBundleName;
}

/// Answers false if it was in the list already.
bool AddToUpdateList(AS_Asset& source) {
    // The flag mirrors membership of the list: it is set only here and cleared only where `Update`
    // erases the entry, so a source is never listed twice.
    if (std::exchange(source.InUpdateList, true)) return false;
    Service<SpriteCache>().UpdateList.push_back(&source);
    return true;
}

// A null entry counts as missing. While the source is not loaded the answer is the placeholder,
// without a warning.
Sprite& GetSprite(const AS_Asset& source, const std::string& spriteId) {
    const auto found = source.sprites.find(spriteId);
    if (found != source.sprites.end() && found->second) return *found->second;
    // An atlas that has loaded and lacks the sprite is a fault of the content, which would otherwise only show as an
    // empty image. A picture that failed to download says so itself.
    if (source.loadState == AS_Asset::LoadState::Loaded && !IsFromNet(source) &&
        Service<SpriteCache>().MissingIds.insert(spriteId).second) {
        Log::Warning("There is no sprite \"{0}\" in {1}", spriteId, source.BundleName);
    }
    return AS_SpriteManager::DefaultSprite();
}

/// Answers the requests that waited for an attempt, one at a time, since each callback may add or cancel others.
void InvokeCallBacks(AS_Asset& source, int attempt) {
    // Requests join at the back with the current attempt, so the loop can stop at the first one of
    // another attempt. The request is moved out and popped before its callback runs, because the
    // callback may change the queue.
    while (!source.callBacks.empty() && source.callBacks.front().attempt == attempt) {
        const AS_Asset::Request request = std::move(source.callBacks.front());
        source.callBacks.pop_front();
        RunLogged([&] { request.callback(GetSprite(source, request.spriteId)); });
    }
}

// A null or unsuitable object still ends the load: nothing is recorded, and the waiting requests
// get the placeholder.
void OnSpriteDoloaded(Object* loaded, AS_Asset& source) {
    // The key has the form of a complete id: "Bag_Sword" in the bundle "uires/bag" is recorded as
    // "Bag_Sword@uires/bag".
    const auto record = [&](Sprite& sprite) { source.sprites[sprite.Name() + "@" + source.BundleName] = sprite; };
    if (const auto* atlas = dynamic_cast<SpriteAtlasData*>(loaded)) {
        for (const Ref<Sprite>& sprite : atlas->sprites) {
            if (sprite) record(*sprite);
        }
    } else if (auto* sprite = dynamic_cast<Sprite*>(loaded)) {
        source.sprites[sprite->Name()] = sprite;
        if (!IsFromNet(source)) record(*sprite);
    }
    // Set before the callbacks run, so that a request one of them makes for this source is
    // answered directly and not queued behind the load that has just ended.
    source.loadState = AS_Asset::LoadState::Loaded;
    InvokeCallBacks(source, source.attempt);
}

void StartUnloadAsset(AS_Asset& source) {
    source.loadState = AS_Asset::LoadState::Unload;
    // Downloaded textures and sprites were created by this code, so they are destroyed here; a
    // bundle's asset goes back to the resource manager.
    if (IsFromNet(source)) {
        for (const auto& [url, sprite] : source.sprites) {
            if (!sprite) continue;
            if (sprite->texture) sprite->texture->Destroy();
            sprite->Destroy();
        }
    } else if (ResourceManager* assets = AS_SpriteManager::GetResourceManager()) {
        assets->UnloadAsset(source.BundleName, source.AssetName);
    }
    source.sprites.clear();
    // The sprites are gone by now, so requests still waiting get the placeholder. The attempt is
    // raised before the first callback runs: with attempt 3, those of 3 are answered, while a
    // request made by a callback carries 4 and waits for the next load.
    InvokeCallBacks(source, source.attempt++);
}

Sprite& SpriteOfWhole(const Picture& picture) {
    auto& texture = Create<Texture2D>(picture);
    // Clamping keeps filtering from mixing in the opposite edge at the picture's border.
    texture.wrapMode = TextureWrap::Clamp;
    texture.Apply(/*dropCopy=*/true);
    return Sprite::Of(texture, Rect::MinMax({}, texture.Size()));
}

}  // namespace

// The atlas is what precedes the last underscore, in lower case: "UI_Bag_Sword" becomes
// "UI_Bag_Sword@uires/ui_bag". An address, a complete id or an id without an underscore comes back
// unchanged.
std::string AS_SpriteManager::FixSpriteId2(std::string_view id) {
    const size_t underscore = id.rfind('_');
    if (underscore == id.npos || id.find_first_of(":@") != id.npos) return std::string(id);
    return Format("{0}@{1}{2}", id, atlasAssetBundleFolder, text::ToLower(id.substr(0, underscore)));
}

AS_SpriteManager::SourceName AS_SpriteManager::ParseSpriteId(std::string_view id) {
    // Tested first, since an address may itself contain "@" or "_".
    if (id.starts_with("http://") || id.starts_with("https://")) return {std::string(netBundleName), std::string(id)};
    if (const size_t at = id.rfind('@'); at != id.npos && at > 0) {
        const std::string_view bundle = id.substr(at + 1);
        return {std::string(bundle), text::Replace(bundle, atlasAssetBundleFolder, "")};
    }
    // A short id keeps its case in the asset name: "Bag_Sword" gives the asset "Bag" in
    // "uires/bag", so its cache entry is not the one of the completed id, whose asset is "bag".
    if (const size_t underscore = id.rfind('_'); underscore != id.npos && underscore > 0) {
        const std::string_view atlas = id.substr(0, underscore);
        return {std::string(atlasAssetBundleFolder) + text::ToLower(atlas), std::string(atlas)};
    }
    return {};
}

AS_Asset& AS_SpriteManager::FindAssetDataByAssetKey(std::string_view id) {
    SourceName name = ParseSpriteId(id);
    // All sprites of an atlas share one entry, here "bag@uires/bag", and so one count. The key is
    // built before the names are moved into the entry.
    const auto [entry, isNew] = Service<SpriteCache>().CachedAssets.try_emplace(name.assetName + "@" + name.bundleName);
    if (isNew) {
        entry->second.AssetName = std::move(name.assetName);
        entry->second.BundleName = std::move(name.bundleName);
    }
    return entry->second;
}

void AS_SpriteManager::DoloadSprite(const std::string& spriteId, AS_Asset*& spriteData, OnSpriteLoaded callback) {
    // The old value is overwritten without lowering its count, so a request it stands for has to
    // be ended first.
    spriteData = nullptr;
    if (spriteId.empty()) return callback(DefaultSprite());

    AS_Asset& source = FindAssetDataByAssetKey(spriteId);
    // Both this and the count are set before the callback runs, because the callback may end the
    // very request being made.
    spriteData = &source;
    if (source.RefCount++ == 0) AddToUpdateList(source);
    if (source.loadState == AS_Asset::LoadState::Loaded) {
        callback(GetSprite(source, spriteId));
    } else if (callback.action) {
        source.callBacks.push_back({spriteId, std::move(callback), source.attempt});
    }
}

void AS_SpriteManager::UnloadSprite(const std::string& spriteId, AS_Asset*& spriteData,
                                    const OnSpriteLoaded& callback) {
    if (AS_Asset* source = std::exchange(spriteData, nullptr)) {
        const auto pending = std::ranges::find_if(source->callBacks, [&](const AS_Asset::Request& request) {
            // An owner id of 0 matches nothing, so a request without an owner stays queued. At
            // most one request is removed, the earliest that matches.
            return callback.owner.Id() != 0 && request.callback.owner == callback.owner && request.spriteId == spriteId;
        });
        if (pending != source->callBacks.end()) source->callBacks.erase(pending);
        // The frame is set only when the source newly joins the list. If it is still listed from a
        // request in the same frame step, it keeps its old frame; if nothing was loaded yet,
        // `Update` then just drops it.
        if (source->RefCount-- == 1 && AddToUpdateList(*source))
            source->UnloadFrame = Time::FrameCount() + unloadDelayFrame;
    }
    callback(DefaultSprite());
}

void AS_SpriteManager::CancelSprite(const std::string& spriteId, AS_Asset*& spriteData, Object& owner) {
    // The owner is enough to find the waiting request; the null action is why no placeholder is
    // shown.
    UnloadSprite(spriteId, spriteData, {owner, nullptr});
}

void AS_SpriteManager::Describe(TypeBuilder<AS_SpriteManager>& type) {
    type.Static("DefaultSprite", &DefaultSprite, ByName);
}

Sprite& AS_SpriteManager::DefaultSprite() {
    return SharedAsset("DefaultSprite", []() -> Sprite& { return SpriteOfWhole(Picture(2, 2)); });
}

void AS_SpriteManager::CleanCaches() {
    if (!FolderExists(CacheFolder())) return;
    std::filesystem::remove_all(CacheFolder());
    // Made again at once, because otherwise only `OnCreate` makes the folder that downloads are
    // kept in.
    std::filesystem::create_directories(CacheFolder());
}

ResourceManager* AS_SpriteManager::GetResourceManager() {
    return ResourceManager::Instance();
}

void AS_SpriteManager::OnCreate() {
    std::filesystem::create_directories(CacheFolder());
}

void AS_SpriteManager::Update() {
    // Backwards and by index: a callback may append to the list.
    std::vector<AS_Asset*>& list = Service<SpriteCache>().UpdateList;
    for (size_t i = list.size(); i-- > 0;) {
        AS_Asset& source = *list[i];
        const bool wanted = source.RefCount > 0;
        // Released in frame 100 with a delay of 900, a source has the unload frame 1000: it stays
        // listed through frame 1000 and is unloaded in frame 1001.
        if (!wanted && source.UnloadFrame >= Time::FrameCount()) continue;

        // Taken off before any work starts, so that a callback that runs inside can list the
        // source again.
        list.erase(list.begin() + i);
        source.InUpdateList = false;
        // A source wanted again before its unload is still loading or loaded, so leaving the list
        // is all it needs.
        if (wanted && source.loadState == AS_Asset::LoadState::Unload) {
            StartDoloadAsset(source);
        } else if (!wanted && source.loadState != AS_Asset::LoadState::Unload) {
            StartUnloadAsset(source);
        }
    }
}

void AS_SpriteManager::StartDoloadAsset(AS_Asset& source) {
    // Set before the load starts; set afterwards, it would overwrite `Loaded` if the result came
    // inside the call.
    source.loadState = AS_Asset::LoadState::Loading;
    if (IsFromNet(source)) {
        StartRoutine(DoloadSpriteFromNet(&source));
    } else if (ResourceManager* assets = GetResourceManager()) {
        // The reference may be captured because cache entries are never removed. The copied
        // attempt tells whether the source was unloaded in the meantime.
        assets->DoloadAsset<Object>(source.BundleName, source.AssetName,
                                    [&source, attempt = source.attempt](Object* loaded, const Value&) {
                                        if (attempt == source.attempt) OnSpriteDoloaded(loaded, source);
                                    });
    }
}

Routine AS_SpriteManager::DoloadSpriteFromNet(AS_Asset* source) {
    const int attempt = source->attempt;
    const auto fetching = FetchWebPicture(source->AssetName, CacheFolder());
    const std::optional<Picture> picture = co_await fetching;
    // Checked before a texture is created: nothing would own one made for an attempt that has
    // ended.
    if (attempt != source->attempt) co_return;

    Sprite* sprite = picture ? &SpriteOfWhole(*picture) : nullptr;
    // The name is the address, which is also the id, and a web sprite is recorded under its name
    // alone.
    if (sprite) sprite->SetName(source->AssetName);
    OnSpriteDoloaded(sprite, *source);
}

}  // namespace noxa
