#pragma once

#include "engine/gfx/resources/texture.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"

namespace noxa {

enum class LightType { Directional = 1, Point = 2 };
enum class LightShadows { None, Hard, Soft };
/// `Auto` lights per pixel as far as the pixel-light count allows, and per vertex beyond that.
enum class LightRenderMode { Auto, ForcePixel, ForceVertex };
enum class ReflectionProbeMode { Baked, Custom = 2 };
void Describe(TypeBuilder<LightType>& type);
void Describe(TypeBuilder<LightShadows>& type);
void Describe(TypeBuilder<LightRenderMode>& type);
void Describe(TypeBuilder<ReflectionProbeMode>& type);

/// An object is lit by the brightest directional light whose mask holds its layer, which shines along its z axis,
/// and by the four point lights that matter most to it.
class Light final : public Component {
public:
    static void Describe(TypeBuilder<Light>& type);

    static std::span<Light* const> All();

    LightType lightType = LightType::Point;
    Color color = Color::white;
    float intensity = 1;
    float range = 10;
    LayerMask cullingMask = LayerMask::kEverything;
    LightRenderMode renderMode = LightRenderMode::Auto;
    /// Only a camera's brightest directional light casts them.
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1;

private:
    void OnEnable() override;
    void OnDisable() override;
};

/// Gives its cube map, as "noxa_ReflectionCube", to the objects in its box; of several boxes the smallest counts.
class ReflectionProbe final : public Component {
public:
    static void Describe(TypeBuilder<ReflectionProbe>& type);

    static std::span<ReflectionProbe* const> All();

    Texture* GetTexture() const {
        return (mode == ReflectionProbeMode::Custom ? customBakedTexture : bakedTexture).Get();
    }
    Bounds WorldBounds() const;

    ReflectionProbeMode mode = ReflectionProbeMode::Baked;
    Ref<Texture> bakedTexture;
    Ref<Texture> customBakedTexture;
    Vector3 center;
    Vector3 size{10};

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace noxa
