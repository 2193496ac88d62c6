#include "engine/gfx/lighting/light_set.h"

#include "engine/gfx/cameras/camera.h"
#include "engine/gfx/lighting/scene_lighting.h"
#include "engine/gfx/pipeline/quality.h"
#include "engine/scene/transform.h"

namespace noxa {
namespace {

const PropertyId kSunDirection("noxa_SunDirection"), kSunColor("noxa_SunColor");
const PropertyId kAmbientSky("noxa_AmbientSky"), kAmbientGround("noxa_AmbientGround");
const PropertyId kFogColor("noxa_FogColor"), kFogParams("noxa_FogParams");
const PropertyId kPointPositions("noxa_PointLightPositions"), kPointColors("noxa_PointLightColors");
const PropertyId kReflectionCube("noxa_ReflectionCube");
const PropertyId kShadowsOn("SHADOWS_ON"), kPointLightsOn("POINT_LIGHTS_ON"), kProbeOn("REFLECTION_PROBE_ON");
const PropertyId kDirectionalLightmapOn("DIRLIGHTMAP_ON");

void SetSun(PropertyBlock& values, const Light* sun) {
    values.SetVector(kSunDirection, {sun ? -sun->GetTransform().Forward() : kUp, 0});
    values.SetColor(kSunColor, sun ? sun->color * sun->intensity : Color::black);
}

Vector4 FogParams(const SceneLighting& scene) {
    if (!scene.fog) return {0, 0, 0, 1};
    if (scene.fogMode == FogMode::Exponential) return {scene.fogDensity, 0, 0, 1};
    if (scene.fogMode == FogMode::ExponentialSquared) return {0, scene.fogDensity, 0, 1};
    const float span = std::max(scene.fogEndDistance - scene.fogStartDistance, 0.001f);
    return {0, 0, -1 / span, scene.fogEndDistance / span};
}

void AddLightmap(const Renderer& renderer, DrawExtras& extras) {
    const SceneLighting& scene = SceneLighting::Current();
    if (static_cast<size_t>(renderer.lightmapIndex) >= scene.lightmaps.size()) return;
    const Lightmap& lightmap = scene.lightmaps[renderer.lightmapIndex];
    if (!lightmap.color) return;
    extras.keywords.Set(shader_ids::kLightmapKeyword, true);
    extras.keywords.Set(kDirectionalLightmapOn,
                        lightmap.direction && scene.lightmapsMode == LightmapsMode::Directional);
    extras.values.SetTexture(shader_ids::kLightmap, lightmap.color);
    extras.values.SetTexture(shader_ids::kLightmapDirection, lightmap.direction);
    extras.values.SetTexture(shader_ids::kShadowMask, lightmap.shadowMask);
    extras.values.SetVector(shader_ids::kLightmapScaleOffset, renderer.lightmapScaleOffset);
}

}  // namespace

void LightSet::Gather(const Camera& camera, const Frustum& view) {
    m_Suns.clear();
    m_Points.clear();
    m_Probes.clear();
    for (const Light* light : Light::All()) {
        if (!(light->intensity > 0) || (light->cullingMask & camera.cullingMask) == 0) continue;
        const Vector3 position = light->GetTransform().Position();
        if (light->lightType == LightType::Directional) {
            m_Suns.insert(std::ranges::upper_bound(m_Suns, light->intensity, std::greater(), &Light::intensity), light);
        } else if (light->range > 0 && view.Intersects(position, light->range)) {
            m_Points.push_back({light, position});
        }
    }
    const auto size = [](const auto& probe) { return SqrLength(probe.first.extents); };
    for (const ReflectionProbe* probe : ReflectionProbe::All()) {
        const std::pair entry(probe->WorldBounds(), probe->GetTexture());
        if (entry.second) m_Probes.insert(std::ranges::upper_bound(m_Probes, size(entry), {}, size), entry);
    }
}

void LightSet::SetGlobals() const {
    const SceneLighting& scene = SceneLighting::Current();
    PropertyBlock& globals = Shader::Globals();
    SetSun(globals, Sun());
    globals.SetColor(kAmbientSky, scene.ambientSkyColor);
    globals.SetColor(kAmbientGround, scene.ambientGroundColor.value_or(scene.ambientSkyColor));
    globals.SetColor(kFogColor, scene.fogColor);
    globals.SetVector(kFogParams, FogParams(scene));
}

void LightSet::Illuminate(const DrawItem& item, DrawExtras& extras) const {
    if (Sun() && !Sun()->cullingMask.Contains(item.layer)) {
        const auto other =
            std::ranges::find_if(m_Suns, [&](const Light* sun) { return sun->cullingMask.Contains(item.layer); });
        SetSun(extras.values, other == m_Suns.end() ? nullptr : *other);
    } else if (hasShadowMap && item.receivesShadows) {
        extras.keywords.Set(kShadowsOn, true);
    }
    if (item.lightmapped) AddLightmap(*item.lightmapped, extras);
    if (!m_Points.empty() && ReadsPointLights(*item.material)) AddPointLights(item, extras);
    if (item.usesReflectionProbes) AddReflection(item, extras);
    // The one light probe is the scene's ambient gradient; without it, the sky's colour lights from every side.
    if (!item.usesLightProbes && !item.lightmapped) {
        const SceneLighting& scene = SceneLighting::Current();
        if (scene.ambientGroundColor && *scene.ambientGroundColor != scene.ambientSkyColor)
            extras.values.SetColor(kAmbientGround, scene.ambientSkyColor);
    }
}

bool LightSet::ReadsPointLights(const Material& material) {
    Shader* shader = material.GetShader();
    return !shader || shader->Effective().VariantOf(kPointLightsOn) != 0;
}

void LightSet::AddPointLights(const DrawItem& item, DrawExtras& extras) const {
    constexpr size_t kSlots = 4;
    using Choice = std::pair<float, const PointLight*>;
    std::array<Choice, kSlots + 1> best{};
    for (const PointLight& point : m_Points) {
        if (!point.light->cullingMask.Contains(item.layer)) continue;
        const float reach = 1 - item.bounds.SqrDistance(point.position) / (point.light->range * point.light->range);
        best.back() = {reach * point.light->intensity, &point};
        for (size_t slot = kSlots; slot > 0 && best[slot].first > best[slot - 1].first; --slot)
            std::swap(best[slot], best[slot - 1]);
    }
    if (!best[0].second) return;

    std::array<Vector4, kSlots> positions, colors;
    std::array<bool, kSlots> perPixel{};
    int pixelLightsLeft = Quality::PixelLightCount();
    size_t used = 0;
    for (; used < kSlots && best[used].second; ++used) {
        const Light& light = *best[used].second->light;
        perPixel[used] = light.renderMode == LightRenderMode::ForcePixel ||
                         (light.renderMode == LightRenderMode::Auto && pixelLightsLeft-- > 0);
    }
    // The shaders add the lights up, so that their order shows only in which of them are lit per pixel. Where that
    // is the same for all, they go in the order of the frame's list, and objects lit by the same lights get the same
    // values, which lets them share a draw.
    if (std::all_of(perPixel.begin(), perPixel.begin() + used, [&](bool each) { return each == perPixel[0]; }))
        std::sort(best.begin(), best.begin() + used,
                  [](const Choice& a, const Choice& b) { return a.second < b.second; });
    for (size_t slot = 0; slot < used; ++slot) {
        const auto& [light, position] = *best[slot].second;
        positions[slot] = {position, 1 / (light->range * light->range)};
        colors[slot] = (light->color * light->intensity).WithAlpha(perPixel[slot]).ToVector();
    }
    extras.keywords.Set(kPointLightsOn, true);
    extras.values.SetVectorArray(kPointPositions, positions);
    extras.values.SetVectorArray(kPointColors, colors);
}

void LightSet::AddReflection(const DrawItem& item, DrawExtras& extras) const {
    const auto probe =
        std::ranges::find_if(m_Probes, [&](const auto& each) { return each.first.Intersects(item.bounds); });
    Texture* cube = probe != m_Probes.end() ? probe->second : SceneLighting::Current().reflection.Get();
    if (!cube) return;
    extras.keywords.Set(kProbeOn, true);
    extras.values.SetTexture(kReflectionCube, cube);
}

}  // namespace noxa
