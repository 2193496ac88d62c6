#pragma once

#include "ui/hud/hud_mesh_base.h"

namespace noxa {

class Sprite;
struct AS_Asset;

/// One sprite, named by its id, as a quad that fills from the left. While it is enabled it holds one request at the
/// sprite cache.
class HudImageMesh final : public HudMeshBase {
public:
    static void Describe(TypeBuilder<HudImageMesh>& type);

    const std::string& ImageId() const { return m_ImageId; }
    /// The present sprite shows until the new one arrives.
    void SetImageId(std::string id);
    /// Shows a sprite.
    void OnSpriteLoaded(Ref<Sprite> sprite);
    bool IsSpriteLoaded() const;

    float Percent() const { return m_Percent; }
    void SetPercent(float percent) { Change(m_Percent, percent > 0 ? Clamp01(percent) : 0); }
    /// The nearest, on its object or above.
    HudLayout* GetHudLayout() const { return Owner().GetComponentInParent<HudLayout>(); }

    /// Also makes that layout dirty.
    void UpdateDirty() override;

    float flowIntensity = 0;  ///< The material's "_FlowIntensity", from the next rebuild on.

private:
    void OnEnable() override;
    void OnDisable() override;

    void Request();
    void Build(MeshData& mesh);

    std::string m_ImageId;
    std::optional<std::string> m_RequestedId;  // Scripts can write the id past its setter.
    AS_Asset* m_SpriteData = nullptr;
    Ref<Sprite> m_Image;
    int m_Height = 1;
    float m_Percent = 1;
};

}  // namespace noxa
