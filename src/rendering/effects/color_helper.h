#pragma once

#include <array>
#include <optional>
#include <span>

#include "engine/gfx/shading/material.h"

namespace noxa {

class NoxaPointLighting;
class ParticleSystem;
class ParticleSystemRenderer;
class Projector;
class Renderer;
class SceneObject;
class SkinnedMeshRenderer;

/// Replaces the hue of whatever an effect is made of, and keeps saturation, brightness and alpha. A hue is in turns,
/// 0 to 1. Destroyed elements of a list are skipped.
///
/// Material colours above 1 keep their intensity, up to `brightness` if that is given. The colours of lights and
/// particles are clamped, and take no notice of a brightness.
struct Noxa_ColorHelper {
    struct HSVColor {
        float H = 0, S = 0, B = 0, A = 0;
    };
    using Brightness = std::optional<float>;
    template <class T>
    using List = std::span<const Ref<T>>;

    static constexpr float TOLERANCE = 0.0001f;
    /// The colour properties that effect materials have.
    static inline const std::array<PropertyId, 9> colorProperties{"_TintColor", "_EmissionColor", "_BorderColor",
        "_ReflectColor", "_RimColor", "_MainColor", "_CoreColor", "_FresnelColor", "_CutoutColor"};

    static HSVColor ColorToHSV(Color color);
    /// Clamped to 0 to 1; a hue above 1 gives black.
    static Color HSVToColor(HSVColor hsv);
    static Color ConvertRGBColorByHUE(Color color, float hue, Brightness brightness = {});

    static Material& setMatHUEColor(Material& material, PropertyId property, float hue, Brightness brightness = {});
    static Material& setMatAlphaColor(Material& material, PropertyId property, float alpha);

    /// All that is on an object and its descendants, inactive ones included.
    static void ChangeObjectColorByHUE(SceneObject& object, float hue);

    /// These work on copies of the materials, never on shared ones.
    static void ChangeRenderersColorByHUE(List<Renderer> renderers, float hue, Brightness brightness = {});
    static void ChangeSkinnedMeshRenderersColorByHUE(List<SkinnedMeshRenderer> renderers, float hue, Brightness brightness = {});
    /// Their trail materials.
    static void ChangeParticleSystemRenderersColorByHUE(List<ParticleSystemRenderer> renderers, float hue, Brightness brightness = {});
    static void ChangeProjectorsColorByHUE(List<Projector> projectors, float hue, Brightness brightness = {});

    static void ChangePointLightsColorByHUE(List<NoxaPointLighting> lights, float hue, Brightness = {});
    /// The start colour becomes a single one. Of the gradient over a particle's life the first key takes the hue, and
    /// the others move on from their own by the distance between the first two.
    static void ChangeParticleSystemsColorByHue(List<ParticleSystem> systems, float hue, Brightness = {});
};

}  // namespace noxa
