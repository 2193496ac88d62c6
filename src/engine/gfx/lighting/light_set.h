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
    /// Adds what is special about the light on one item.
    void Illuminate(const DrawItem& item, DrawExtras& extras) const;

    bool hasShadowMap = false;

private:
    struct PointLight {
        const Light* light;
        Vector3 position;
    };

    /// Only a shader that tests the keyword of point lights is given them: for the others their values would only
    /// keep objects that they reach from sharing a draw.
    static bool ReadsPointLights(const Material& material);
    void AddPointLights(const DrawItem& item, DrawExtras& extras) const;
    void AddReflection(const DrawItem& item, DrawExtras& extras) const;

    std::vector<const Light*> m_Suns;  // The brightest first.
    std::vector<PointLight> m_Points;
    std::vector<std::pair<Bounds, Texture*>> m_Probes;  // The smallest first.
};

}  // namespace noxa
