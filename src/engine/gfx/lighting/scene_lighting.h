#pragma once

#include <vector>

#include "engine/gfx/shading/material.h"
#include "engine/scene/component.h"

namespace noxa {

enum class FogMode { Linear = 1, Exponential, ExponentialSquared };
enum class LightmapsMode { NonDirectional, Directional };
void Describe(TypeBuilder<FogMode>& type);
void Describe(TypeBuilder<LightmapsMode>& type);

/// Any of its textures may be missing or destroyed.
struct Lightmap {
    static void Describe(TypeBuilder<Lightmap>& type);

    Ref<Texture2D> color;
    Ref<Texture2D> direction;
    Ref<Texture2D> shadowMask;
};

/// The air and the light of the world.
struct SceneLighting {
    static void Describe(TypeBuilder<SceneLighting>& type);

    /// What the cameras draw with; change it freely.
    static SceneLighting& Current();

    Ref<Material> skybox;  ///< Without one, cameras show their background colour.
    Color ambientSkyColor{0.3f, 0.32f, 0.36f};
    std::optional<Color> ambientGroundColor;  ///< None: as the sky.
    Ref<Cubemap> reflection;                  ///< For objects outside every probe.

    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor{0.5f, 0.5f, 0.5f};
    float fogDensity = 0.01f;
    float fogStartDistance = 0;
    float fogEndDistance = 300;

    std::vector<Lightmap> lightmaps;  ///< By the renderers' `lightmapIndex`.
    LightmapsMode lightmapsMode = LightmapsMode::NonDirectional;
};

/// Brings a scene's lighting with it. It is installed when the component is enabled, and gives way to that of the one
/// enabled before, or to the defaults, when it is disabled.
class SceneEnvironment final : public Component {
public:
    static void Describe(TypeBuilder<SceneEnvironment>& type);

    SceneLighting lighting;

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace noxa
