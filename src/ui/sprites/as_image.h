#pragma once

#include "engine/gui/graphics/image.h"

namespace noxa {

struct AS_Asset;
struct OnSpriteLoaded;

/// An image whose picture is named by a sprite id (see `AS_SpriteManager`). While it is active and enabled it holds
/// one request at the cache; it is transparent until the first sprite arrives.
class AS_Image : public Image {
public:
    static void Describe(TypeBuilder<AS_Image>& type);

    const std::string& SpriteId() const { return m_SpriteId; }
    /// Completes a short id. The present sprite shows until the new one arrives.
    void SetSpriteId(std::string_view id);

    /// Whether its source has finished loading, with or without the sprite; true for an empty id.
    bool IsSpriteLoaded() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    OnSpriteLoaded Receiver();

    std::string m_SpriteId;  // Content gives it complete: it is requested as it stands.
    AS_Asset* m_SpriteData = nullptr;
    bool m_Requesting = false;  // Between `OnEnable` and `OnDisable`.
};

}  // namespace noxa
