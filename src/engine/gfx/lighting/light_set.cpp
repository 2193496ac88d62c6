/*
 * Collects the lights and probes that matter to a camera and turns them into shader values.
 * `Gather` comes first and fills the lists that the other methods read. `SetGlobals` sets what the
 * whole scene shares; `LightingOf` records what one item needs beyond that, `SameLighting` tells
 * whether two records give the same values, and `Apply` writes a record into a draw's extras.
 * Records name point lights by their index in the gathered list, so they hold only until the next
 * `Gather`.
 */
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

// A light shines along its forward axis, so the negated axis points towards it. Without a sun the
// direction is up, and `SunColor` gives black.
Vector4 SunDirection(const Light* sun) {
    return {sun ? -sun->GetTransform().Forward() : kUp, 0};
}

Color SunColor(const Light* sun) {
    return sun ? sun->color * sun->intensity : Color::black;
}

void SetSun(PropertyBlock& values, const Light* sun) {
    values.SetVector(kSunDirection, SunDirection(sun));
    values.SetColor(kSunColor, SunColor(sun));
}

// The density goes to x or y according to the mode, and z and w describe linear fog, where z *
// distance + w falls from 1 at the start to 0 at the end. From 10 to 50 the span is 40, which
// gives z = -0.025 and w = 1.25. With the fog off, only the constant 1 remains.
Vector4 FogParams(const SceneLighting& scene) {
    if (!scene.fog) return {0, 0, 0, 1};
    if (scene.fogMode == FogMode::Exponential) return {scene.fogDensity, 0, 0, 1};
    if (scene.fogMode == FogMode::ExponentialSquared) return {0, scene.fogDensity, 0, 1};
    // The lower bound avoids a division by zero when the end is not beyond the start.
    const float span = std::max(scene.fogEndDistance - scene.fogStartDistance, 0.001f);
    return {0, 0, -1 / span, scene.fogEndDistance / span};
}

}  // namespace

void LightSet::Gather(const Camera& camera, const Frustum& view) {
    m_Suns.clear();
    m_Points.clear();
    // Forgets the answers cached by `ReadsPointLights`, so that none outlives this gathering.
    m_ReadsPointsKept = m_ReadsPointsNext = 0;
    m_Probes.clear();
    for (const Light* light : Light::All()) {
        // Written as a negation so that an intensity that is not a number is dropped as well.
        if (!(light->intensity > 0) || (light->cullingMask & camera.cullingMask) == 0) continue;
        const Vector3 position = light->GetTransform().Position();
        if (light->lightType == LightType::Directional) {
            // Keeps the suns sorted from the brightest down; equal ones stay in the order of
            // `Light::All`. `LightingOf` relies on this to take the first that fits.
            m_Suns.insert(std::ranges::upper_bound(m_Suns, light->intensity, std::greater(), &Light::intensity), light);
        } else if (light->range > 0 && view.Intersects(position, light->range)) {
            // The range is stored squared, to be set against squared distances without a root.
            m_Points.push_back({position, light->range * light->range, light->cullingMask, light->intensity,
                                light->renderMode, light->color});
        }
    }
    // Probes are sorted by the squared half-diagonal of their box, smallest first, so that the
    // first box an item touches is also the smallest. Those without a texture are left out, and so
    // cannot hide a larger one that has one.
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

LightSet::Lighting LightSet::LightingOf(const DrawItem& item) const {
    Lighting lighting;
    // The global sun does not shine on this layer, so the item gets the brightest one that does,
    // or black if there is none. It also goes without the shadow map, which belongs to the global
    // sun.
    if (Sun() && !Sun()->cullingMask.Contains(item.layer)) {
        const auto other =
            std::ranges::find_if(m_Suns, [&](const Light* sun) { return sun->cullingMask.Contains(item.layer); });
        const Light* sun = other == m_Suns.end() ? nullptr : *other;
        lighting.flags |= Lighting::kOwnSun;
        lighting.sunDirection = SunDirection(sun);
        lighting.sunColor = SunColor(sun);
    } else if (hasShadowMap && item.receivesShadows) {
        lighting.flags |= Lighting::kShadows;
    }
    if (item.lightmapped) {
        const SceneLighting& scene = SceneLighting::Current();
        const Renderer& renderer = *item.lightmapped;
        // The cast turns a negative index into a huge one, so this single test refuses both ends.
        if (static_cast<size_t>(renderer.lightmapIndex) < scene.lightmaps.size()) {
            const Lightmap& lightmap = scene.lightmaps[renderer.lightmapIndex];
            if (lightmap.color) {
                lighting.flags |= Lighting::kLightmap;
                if (lightmap.direction && scene.lightmapsMode == LightmapsMode::Directional)
                    lighting.flags |= Lighting::kDirectionalLightmap;
                lighting.lightmaps[0] = lightmap.color.Get();
                lighting.lightmaps[1] = lightmap.direction.Get();
                lighting.lightmaps[2] = lightmap.shadowMask.Get();
                lighting.lightmapScaleOffset = renderer.lightmapScaleOffset;
            }
        }
    }
    // The choice runs for each item, so it is skipped when its result could not show.
    if (!m_Points.empty() && ReadsPointLights(*item.material)) ChoosePointLights(item, lighting);
    if (item.usesReflectionProbes) {
        const auto probe =
            std::ranges::find_if(m_Probes, [&](const auto& each) { return each.first.Intersects(item.bounds); });
        lighting.probe = probe != m_Probes.end() ? probe->second : SceneLighting::Current().reflection.Get();
        if (lighting.probe) lighting.flags |= Lighting::kProbe;
    }
    // The one light probe is the scene's ambient gradient; without it, the sky's colour lights from every side.
    if (!item.usesLightProbes && !item.lightmapped) {
        const SceneLighting& scene = SceneLighting::Current();
        if (scene.ambientGroundColor && *scene.ambientGroundColor != scene.ambientSkyColor)
            lighting.flags |= Lighting::kFlatAmbient;
    }
    return lighting;
}

// Compares the flags first, and after that the sun, lightmaps and point lights only where their
// flag says that they are in use.
bool LightSet::SameLighting(const Lighting& a, const Lighting& b) const {
    if (a.flags != b.flags) return false;
    if ((a.flags & Lighting::kOwnSun) && (a.sunDirection != b.sunDirection || a.sunColor != b.sunColor)) return false;
    if ((a.flags & Lighting::kLightmap) &&
        (!std::ranges::equal(a.lightmaps, b.lightmaps) || a.lightmapScaleOffset != b.lightmapScaleOffset))
        return false;
    if (a.probe != b.probe) return false;
    // Equal indexes and pixel bits give equal values, which spares working them out.
    if (!(a.flags & Lighting::kPointLights) || (a.points == b.points && a.pixelLit == b.pixelLit)) return true;
    // Other lights may still give the same values.
    std::array<Vector4, 4> positionsA, colorsA, positionsB, colorsB;
    PointValues(a, positionsA, colorsA);
    PointValues(b, positionsB, colorsB);
    return positionsA == positionsB && colorsA == colorsB;
}

// Writes only what the flags name; the rest is left to the globals. Apart from the directional
// lightmap's, keywords are only turned on here, so `extras` must not come with those of another
// item.
void LightSet::Apply(const Lighting& lighting, DrawExtras& extras) const {
    if (lighting.flags & Lighting::kOwnSun) {
        extras.values.SetVector(kSunDirection, lighting.sunDirection);
        extras.values.SetColor(kSunColor, lighting.sunColor);
    }
    if (lighting.flags & Lighting::kShadows) extras.keywords.Set(kShadowsOn, true);
    if (lighting.flags & Lighting::kLightmap) {
        extras.keywords.Set(shader_ids::kLightmapKeyword, true);
        extras.keywords.Set(kDirectionalLightmapOn, (lighting.flags & Lighting::kDirectionalLightmap) != 0);
        extras.values.SetTexture(shader_ids::kLightmap, lighting.lightmaps[0]);
        extras.values.SetTexture(shader_ids::kLightmapDirection, lighting.lightmaps[1]);
        extras.values.SetTexture(shader_ids::kShadowMask, lighting.lightmaps[2]);
        extras.values.SetVector(shader_ids::kLightmapScaleOffset, lighting.lightmapScaleOffset);
    }
    if (lighting.flags & Lighting::kPointLights) {
        std::array<Vector4, 4> positions, colors;
        PointValues(lighting, positions, colors);
        extras.keywords.Set(kPointLightsOn, true);
        extras.values.SetVectorArray(kPointPositions, positions);
        extras.values.SetVectorArray(kPointColors, colors);
    }
    if (lighting.flags & Lighting::kProbe) {
        extras.keywords.Set(kProbeOn, true);
        extras.values.SetTexture(kReflectionCube, lighting.probe);
    }
    // Giving the ground the sky's colour flattens the gradient for this draw.
    if (lighting.flags & Lighting::kFlatAmbient)
        extras.values.SetColor(kAmbientGround, SceneLighting::Current().ambientSkyColor);
}

// Remembers the latest answers in a small ring, as neighbouring items often share a shader. It
// updates that ring although it is const.
bool LightSet::ReadsPointLights(const Material& material) const {
    Shader* shader = material.GetShader();
    const auto kept = std::span(m_ReadsPoints).first(m_ReadsPointsKept);
    if (const auto found = std::ranges::find(kept, shader, &std::pair<const Shader*, bool>::first); found != kept.end())
        return found->second;
    // A material without a shader counts as reading them.
    const bool reads = !shader || shader->Effective().VariantOf(kPointLightsOn) != 0;
    m_ReadsPoints[m_ReadsPointsNext] = {shader, reads};
    // Once the array is full, the oldest answer is overwritten.
    m_ReadsPointsNext = (m_ReadsPointsNext + 1) % m_ReadsPoints.size();
    m_ReadsPointsKept = std::min(m_ReadsPointsKept + 1, m_ReadsPoints.size());
    return reads;
}

void LightSet::ChoosePointLights(const DrawItem& item, Lighting& lighting) const {
    constexpr size_t kSlots = 4;
    using Choice = std::pair<float, const PointLight*>;
    // Four places for the result and a fifth where each candidate enters. Empty places score 0 and
    // have no light.
    std::array<Choice, kSlots + 1> best{};
    for (const PointLight& point : m_Points) {
        if (!point.cullingMask.Contains(item.layer)) continue;
        // The score falls from the full intensity at the light to 0 at its range: with range 10,
        // intensity 2 and a distance of 5 it is (1 - 25 / 100) * 2 = 1.5. Beyond the range it is
        // negative, so the light cannot rise above an empty place and stays in the fifth, which is
        // not used.
        const float reach = 1 - item.bounds.SqrDistance(point.position) / point.sqrRange;
        best.back() = {reach * point.intensity, &point};
        for (size_t slot = kSlots; slot > 0 && best[slot].first > best[slot - 1].first; --slot)
            std::swap(best[slot], best[slot - 1]);
    }
    if (!best[0].second) return;

    std::array<bool, kSlots> perPixel{};
    // The allowance is counted anew for each item and goes to the highest scores first.
    // `ForcePixel` takes nothing from it: with an allowance of 1, the modes Auto, ForcePixel, Auto
    // give pixel, pixel, vertex.
    int pixelLightsLeft = Quality::PixelLightCount();
    size_t used = 0;
    for (; used < kSlots && best[used].second; ++used) {
        const LightRenderMode mode = best[used].second->renderMode;
        perPixel[used] =
            mode == LightRenderMode::ForcePixel || (mode == LightRenderMode::Auto && pixelLightsLeft-- > 0);
    }
    // The shaders add the lights up, so that their order shows only in which of them are lit per pixel. Where that
    // is the same for all, they go in the order of the frame's list, and objects lit by the same lights get the same
    // values, which lets them share a draw.
    if (std::all_of(perPixel.begin(), perPixel.begin() + used, [&](bool each) { return each == perPixel[0]; }))
        std::sort(best.begin(), best.begin() + used,
                  [](const Choice& a, const Choice& b) { return a.second < b.second; });
    lighting.flags |= Lighting::kPointLights;
    for (size_t slot = 0; slot < used; ++slot) {
        // The distance from the start of `m_Points` is the light's index.
        lighting.points[slot] = static_cast<int32_t>(best[slot].second - m_Points.data());
        // One bit for each slot: slots 0 and 2 lit per pixel give 5.
        if (perPixel[slot]) lighting.pixelLit |= uint8_t(1u << slot);
    }
}

void LightSet::PointValues(const Lighting& lighting, std::array<Vector4, 4>& positions,
                           std::array<Vector4, 4>& colors) const {
    for (size_t slot = 0; slot < lighting.points.size(); ++slot) {
        // A negative index marks an unused slot; its zeros add no light.
        if (lighting.points[slot] < 0) {
            positions[slot] = colors[slot] = Vector4();
            continue;
        }
        const PointLight& point = m_Points[lighting.points[slot]];
        // The fourth number is the inverse squared range, 0.01 for a range of 10, so a squared
        // distance times it reaches 1 at the range. `Gather` takes only ranges above zero, which
        // this division needs.
        positions[slot] = {point.position, 1 / point.sqrRange};
        // The alpha carries no opacity: it is 1 for a light that is lit per pixel and 0 for one
        // per vertex.
        colors[slot] = (point.color * point.intensity).WithAlpha((lighting.pixelLit >> slot & 1) != 0).ToVector();
    }
}

}  // namespace noxa
