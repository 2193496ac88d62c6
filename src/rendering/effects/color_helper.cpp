/*
 * Changes the hue of colours by converting them to hue, saturation and brightness and back.
 * ChangeObjectColorByHUE collects the parts of an object by kind and passes each list to the
 * function for that kind. Material colours run through Recolor and setMatHUEColor to
 * ConvertRGBColorByHUE, which preserves intensities above 1; lights and particles use WithHue
 * directly and are clamped. Materials are replaced by copies of their own before they are
 * recoloured.
 */
#include "rendering/effects/color_helper.h"

#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/gfx/renderers/projector.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_renderer.h"
#include "rendering/effects/parts_of.h"
#include "rendering/lights/point_lights.h"

namespace noxa {
namespace {

using Helper = Noxa_ColorHelper;

// Saturation is kept, so white, grey and black have no hue to change and stay as they are.
Color WithHue(Color color, float hue) {
    Helper::HSVColor hsv = Helper::ColorToHSV(color);
    hsv.H = hue;
    return Helper::HSVToColor(hsv);
}

void Recolor(Material& material, float hue, Helper::Brightness brightness) {
    for (const PropertyId property : Helper::colorProperties) {
        if (material.HasProperty(property)) Helper::setMatHUEColor(material, property, hue, brightness);
    }
}

// The suffix in the name is what ChangeProjectorsColorByHUE later recognises a copy by.
Material& InstanceOf(const Material& material) {
    Material& copy = material.Copy();
    copy.SetName(material.Name() + " (Instance)");
    return copy;
}

template <class T>
void RecolorOwnMaterials(Helper::List<T> renderers, float hue, Helper::Brightness brightness) {
    for (const Ref<T>& renderer : renderers) {
        if (!renderer) continue;
        for (const Ref<Material>& material : renderer->OwnMaterials()) {
            if (material) Recolor(*material, hue, brightness);
        }
    }
}

void Recolor(std::span<Gradient::ColorKey> keys, float hue) {
    if (keys.empty()) return;
    const auto hueOf = [](const Gradient::ColorKey& key) { return Helper::ColorToHSV(key.color).H; };
    // The distance has to be taken before the first key is overwritten. It is never negative; a
    // single key has none.
    const float shift = keys.size() > 1 ? std::abs(hueOf(keys[1]) - hueOf(keys[0])) : 0;
    keys[0].color = WithHue(keys[0].color, hue);
    // Each key's own old hue is moved on and wrapped at 1. With hues 0.1, 0.3 and 0.9 and a new
    // hue of 0.6, the distance is 0.2 and the result is 0.6, 0.5 and 0.1.
    for (Gradient::ColorKey& key : keys.subspan(1)) key.color = WithHue(key.color, Repeat(hueOf(key) + shift, 1));
}

}  // namespace

Helper::HSVColor Helper::ColorToHSV(Color c) {
    const float max = std::max({c.r, c.g, c.b});
    // Black has no hue or saturation, and would divide by zero below.
    if (max <= 0) return {0, 0, 0, c.a};
    const float range = max - std::min({c.r, c.g, c.b});
    float degrees = 0;
    if (range > 0) {
        // The strongest channel picks the base angle, 120 for green, 240 for blue and 0 for red,
        // and the other two shift it by up to 60 degrees. (1, 0.5, 0) gives 30 degrees; (1, 0,
        // 0.5) gives -30, which becomes 330. Greys skip this and keep hue 0.
        degrees = std::abs(c.g - max) < TOLERANCE   ? 60 * (c.b - c.r) / range + 120
                  : std::abs(c.b - max) < TOLERANCE ? 60 * (c.r - c.g) / range + 240
                                                    : 60 * (c.g - c.b) / range;
    }
    return {(degrees < 0 ? degrees + 360 : degrees) / 360, range / max, max, c.a};
}

Color Helper::HSVToColor(HSVColor hsv) {
    const float h = hsv.H * 360;
    const float high = hsv.B;
    const float low = high - high * hsv.S;
    const auto ramp = [&](float degrees) { return low + (high - low) * degrees / 60; };
    // In each sixth of the circle one channel is high, one is low and one moves between them. A
    // hue of 0.25 is 90 degrees, so at full saturation and brightness red is ramp(30) = 0.5 and
    // the colour is (0.5, 1, 0). Exactly 360 is still red.
    const Vector3 rgb = std::abs(hsv.S) <= TOLERANCE ? Vector3(high)
                        : h < 60                     ? Vector3(high, ramp(h), low)
                        : h < 120                    ? Vector3(ramp(120 - h), high, low)
                        : h < 180                    ? Vector3(low, high, ramp(h - 120))
                        : h < 240                    ? Vector3(low, ramp(240 - h), high)
                        : h < 300                    ? Vector3(ramp(h - 240), low, high)
                        : h <= 360                   ? Vector3(high, low, ramp(360 - h))
                                                     : Vector3(0);
    return {Clamp01(rgb.x), Clamp01(rgb.y), Clamp01(rgb.z), hsv.A};
}

Color Helper::ConvertRGBColorByHUE(Color color, float hue, Brightness brightness) {
    // The lower bound prevents a division by zero for black.
    const float intensity = std::max(brightness.value_or(ColorToHSV(color).B), TOLERANCE);
    // Dividing first brings the strongest channel to 1, so the clamp in HSVToColor cuts nothing
    // off. (4, 1, 1) turned to green becomes (0.25, 1, 0.25) and, multiplied by 4 again, (1, 4,
    // 1). With a brightness of 2 the clamp does cut, and the result is (1, 2, 1).
    return (WithHue(color / intensity, hue) * intensity).WithAlpha(color.a);
}

Material& Helper::setMatHUEColor(Material& material, PropertyId property, float hue, Brightness brightness) {
    material.SetColor(property, ConvertRGBColorByHUE(material.GetColor(property), hue, brightness));
    return material;
}

Material& Helper::setMatAlphaColor(Material& material, PropertyId property, float alpha) {
    material.SetColor(property, material.GetColor(property).WithAlpha(alpha));
    return material;
}

void Helper::ChangeObjectColorByHUE(SceneObject& object, float hue) {
    // Skinned renderers are among the renderers.
    ChangeRenderersColorByHUE(PartsOf<Renderer>(object, Inactive::Include), hue);
    ChangeParticleSystemRenderersColorByHUE(PartsOf<ParticleSystemRenderer>(object, Inactive::Include), hue);
    ChangeProjectorsColorByHUE(PartsOf<Projector>(object, Inactive::Include), hue);
    ChangePointLightsColorByHUE(PartsOf<NoxaPointLighting>(object, Inactive::Include), hue);
    ChangeParticleSystemsColorByHue(PartsOf<ParticleSystem>(object, Inactive::Include), hue);
}

void Helper::ChangeRenderersColorByHUE(List<Renderer> renderers, float hue, Brightness brightness) {
    RecolorOwnMaterials(renderers, hue, brightness);
}

void Helper::ChangeSkinnedMeshRenderersColorByHUE(List<SkinnedMeshRenderer> renderers, float hue, Brightness brightness) {
    RecolorOwnMaterials(renderers, hue, brightness);
}

void Helper::ChangeParticleSystemRenderersColorByHUE(List<ParticleSystemRenderer> renderers, float hue, Brightness brightness) {
    for (const auto& renderer : renderers) {
        if (!renderer || !renderer->TrailMaterial()) continue;
        // The copy is set before recolouring, so the material that was there keeps its colours.
        renderer->SetTrailMaterial(InstanceOf(*renderer->TrailMaterial()));
        Recolor(*renderer->TrailMaterial(), hue, brightness);
    }
}

void Helper::ChangeProjectorsColorByHUE(List<Projector> projectors, float hue, Brightness brightness) {
    for (const auto& projector : projectors) {
        if (!projector || !projector->material) continue;
        // A projector that already has its copy keeps it, so repeated calls do not make more.
        if (!projector->material->Name().ends_with("(Instance)")) projector->material = InstanceOf(*projector->material);
        Recolor(*projector->material, hue, brightness);
    }
}

void Helper::ChangePointLightsColorByHUE(List<NoxaPointLighting> lights, float hue, Brightness) {
    for (const auto& light : lights) {
        if (light) light->_lightColor = WithHue(light->_lightColor, hue);
    }
}

void Helper::ChangeParticleSystemsColorByHue(List<ParticleSystem> systems, float hue, Brightness) {
    for (const auto& system : systems) {
        if (!system) continue;
        system->main.startColor = WithHue(system->main.startColor.colorMax, hue);
        // Works on the keys in place; of the colour over lifetime only gradientMax is touched.
        Recolor(system->colorOverLifetime.color.gradientMax.colorKeys, hue);
    }
}

}  // namespace noxa
