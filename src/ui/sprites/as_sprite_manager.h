#pragma once

#include "framework/startup/base_manager.h"
#include "ui/sprites/as_asset.h"

namespace noxa {

class ResourceManager;

/// Turns sprite ids into sprites. Each source is loaded once, in the frame step after its first request, and unloaded
/// `unloadDelayFrame` frames after its last release. The cache outlives the component, which only steps it.
///
/// | id | source |
/// |---|---|
/// | "http://..." or "https://..." | that picture, kept in a folder once it has been downloaded |
/// | "Bag_Sword@uires/bag" | the sprite "Bag_Sword" of the asset "bag" in the bundle "uires/bag" |
/// | "Bag_Sword" | short for that, but only once `FixSpriteId2` has completed it |
class AS_SpriteManager final : public BaseManager<AS_SpriteManager> {
public:
    struct SourceName {
        std::string bundleName;
        std::string assetName;
    };

    static void Describe(TypeBuilder<AS_SpriteManager>& type);

    static constexpr std::string_view atlasAssetBundleFolder = "uires/";
    static constexpr std::string_view netBundleName = "_DownloadFromNet";

    static std::string FixSpriteId2(std::string_view id);
    /// Both names are empty for an id of no known form.
    static SourceName ParseSpriteId(std::string_view id);
    /// Makes the entry if there is none.
    static AS_Asset& FindAssetDataByAssetKey(std::string_view id);

    /// Makes one request, which `spriteData` then stands for, unless the id is empty. The callback gets the sprite, or
    /// the placeholder if there is none: inside the call if the source is loaded. It may make and end requests.
    static void DoloadSprite(const std::string& spriteId, AS_Asset*& spriteData, OnSpriteLoaded callback = {});
    /// Ends a request and clears `spriteData`. The callback gets the placeholder at once, and nothing later.
    static void UnloadSprite(const std::string& spriteId, AS_Asset*& spriteData, const OnSpriteLoaded& callback = {});
    /// The same without the placeholder, for a requester that goes on showing what it has.
    static void CancelSprite(const std::string& spriteId, AS_Asset*& spriteData, Object& owner);

    /// The transparent placeholder.
    static Sprite& DefaultSprite();
    /// Empties the folder of web pictures.
    static void CleanCaches();
    static ResourceManager* GetResourceManager();

    static inline int unloadDelayFrame = 900;

private:
    void OnCreate() override;
    void Update() override;

    void StartDoloadAsset(AS_Asset& source);
    Routine DoloadSpriteFromNet(AS_Asset* source);
};

}  // namespace noxa
