#pragma once

#include <deque>

#include "engine/core/ordered_map.h"
#include "engine/gfx/resources/sprite.h"

namespace noxa {

/// Takes a requested sprite, for which the placeholder may stand in. Two with the same owner are the same callback,
/// and one whose owner has been destroyed is not called.
struct OnSpriteLoaded {
    void operator()(Sprite& sprite) const {
        if (action && !owner.IsDestroyed()) action(sprite);
    }

    Ref<Object> owner;
    std::function<void(Sprite&)> action;
};

/// One source of sprites in the cache: an atlas, a single sprite or a picture on the web. It lasts as long as the
/// application, and only `AS_SpriteManager` changes it.
struct AS_Asset {
    enum class LoadState { Unload, Loading, Loaded };

    struct Request {
        std::string spriteId;
        OnSpriteLoaded callback;
        int attempt = 0;  ///< The source's when it was made.
    };

    std::string AssetName;  ///< The address of a web picture.
    std::string BundleName;
    LoadState loadState = LoadState::Unload;
    int RefCount = 0;
    int UnloadFrame = 0;  ///< Once unreferenced, it is unloaded after this frame.
    bool InUpdateList = false;
    int attempt = 0;  ///< Grows with each unload, which makes the results of earlier loads stale.
    TextMap<Ref<Sprite>> sprites;
    std::deque<Request> callBacks;
};

/// The asset of an atlas, named like its bundle in "uires/".
class SpriteAtlasData final : public Asset {
public:
    static void Describe(TypeBuilder<SpriteAtlasData>& type);

    std::vector<Ref<Texture>> textures;
    std::vector<Ref<Sprite>> sprites;
};

}  // namespace noxa
