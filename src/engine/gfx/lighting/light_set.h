#pragma once

#include <vector>

#include "engine/gfx/lighting/light.h"
#include "engine/gfx/pipeline/draw_item.h"

namespace noxa {

class Camera;

/// The lights and probes that matter to one camera, as shader values.
class LightSet {
public:
    void Gather(const Camera& camera, const Frustum& view);
    /// The brightest directional light, or null.
    const Light* Sun() const { return m_Suns.empty() ? nullptr : m_Suns[0]; }

    /// What is the same for all draws: the sun, the ambient light and the fog.
    void SetGlobals() const;
    /// What is special about the light on one item, in a form that is quick to work out and to compare: it names
    /// what `Apply` adds to a draw's extras, without adding it.
    struct Lighting {
        enum Flag : uint8_t {
            kOwnSun = 1,  // A sun other than the brightest, or none, lights it.
            kShadows = 2,
            kLightmap = 4,
            kDirectionalLightmap = 8,
            kPointLights = 16,
            kProbe = 32,
            kFlatAmbient = 64,
        };
        uint8_t flags = 0;
        uint8_t pixelLit = 0;                           // By slot: the point lights lit per pixel.
        std::array<int32_t, 4> points{-1, -1, -1, -1};  // Among the frame's point lights; -1 for none.
        Vector4 sunDirection;
        Color sunColor;
        Texture* lightmaps[3]{};  // Colour, direction and shadow mask.
        Vector4 lightmapScaleOffset;
        Texture* probe = nullptr;
    };
    /// Sets no shader value, and allocates nothing.
    Lighting LightingOf(const DrawItem& item) const;
    /// Whether the two give the same extras, value for value.
    bool SameLighting(const Lighting& a, const Lighting& b) const;
    void Apply(const Lighting& lighting, DrawExtras& extras) const;
    /// Adds what is special about the light on one item.
    void Illuminate(const DrawItem& item, DrawExtras& extras) const { Apply(LightingOf(item), extras); }

    bool hasShadowMap = false;

private:
    /// What the draws read of a point light, taken once for the camera: they come between calls into the driver,
    /// which sweep the caches, and each item looks at all of them.
    struct PointLight {
        Vector3 position;
        float sqrRange;
        LayerMask cullingMask;
        float intensity;
        LightRenderMode renderMode;
        Color color;
    };

    /// Only a shader that tests the keyword of point lights is given them: for the others their values would only
    /// keep objects that they reach from sharing a draw.
    bool ReadsPointLights(const Material& material) const;
    void ChoosePointLights(const DrawItem& item, Lighting& lighting) const;
    void PointValues(const Lighting& lighting, std::array<Vector4, 4>& positions, std::array<Vector4, 4>& colors) const;

    // A camera's items come in runs of a few shaders, some of them again and again: the answers for the latest few
    // are kept until the next `Gather`.
    mutable std::array<std::pair<const Shader*, bool>, 8> m_ReadsPoints{};
    mutable size_t m_ReadsPointsKept = 0;
    mutable size_t m_ReadsPointsNext = 0;

    std::vector<const Light*> m_Suns;  // The brightest first.
    std::vector<PointLight> m_Points;
    std::vector<std::pair<Bounds, Texture*>> m_Probes;  // The smallest first.
};

}  // namespace noxa
