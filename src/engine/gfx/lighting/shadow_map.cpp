#include "engine/gfx/lighting/shadow_map.h"

#include "engine/gfx/cameras/camera.h"
#include "engine/gfx/cameras/view_matrices.h"
#include "engine/gfx/pipeline/quality.h"
#include "engine/gfx/pipeline/render_context.h"
#include "engine/scene/transform.h"

namespace noxa {
namespace {

const PropertyId kShadowMap("noxa_ShadowMap"), kWorldToShadow("noxa_WorldToShadow"), kSpheres("noxa_ShadowSpheres");
const PropertyId kParams("noxa_ShadowParams"), kSoftness("noxa_ShadowSoftness");

/// How far towards the sun a caster may stand from what it shades.
constexpr float kCasterReach = 200;

/// Where each cascade ends, as a share of the shadow distance.
std::span<const float> SplitsOf(ShadowCascades cascades) {
    static constexpr float kOne[] = {1}, kTwo[] = {0.25f, 1}, kFour[] = {0.067f, 0.2f, 0.467f, 1};
    if (cascades == ShadowCascades::Four) return kFour;
    if (cascades == ShadowCascades::Two) return kTwo;
    return kOne;
}

}  // namespace

void ShadowMap::Plan(const Camera& camera, const Light* sun, const PipelineSettings& settings) {
    m_Count = 0;
    const float distance = std::min(settings.shadowDistance, camera.farClipPlane);
    if (!sun || sun->shadows == LightShadows::None || !(distance > camera.nearClipPlane)) return;

    const std::span<const float> splits = SplitsOf(settings.shadowCascades);
    m_Count = splits.size();
    m_Resolution = Clamp(settings.shadowResolution, 16, 8192);
    float from = camera.nearClipPlane;
    for (size_t index = 0; index < m_Count; ++index) {
        const float to = Lerp(camera.nearClipPlane, distance, splits[index]), share = 1.f / TilesEachSide();
        Cascade& cascade = m_Cascades[index] = Fit(camera, sun->GetTransform().Rotation(), std::exchange(from, to), to);
        cascade.tile = {index % 2 * share, index / 2 * share, share, share};
        m_Volumes[index] = Frustum::Of(cascade.projection * cascade.view);
    }

    // The biases count in texels, whose size goes with the radius of the cascade.
    const float texelPerRadius = 2.f * TilesEachSide() / m_Resolution;
    const bool soft = sun->shadows == LightShadows::Soft;
    const float bias = texelPerRadius * (soft ? 1.5f : 1.f);
    m_Params = {sun->shadowStrength, distance, settings.shadowDepthBias * bias, settings.shadowNormalBias * bias};
    m_Softness = Vector4(soft ? 0.5f / m_Resolution : 0);
    FitReach(camera);
}

void ShadowMap::FitReach(const Camera& camera) {
    // A caster shades only what lies beyond it along the light. The near face of every cascade's box looks towards
    // the sun, so its normal is the way that the light goes.
    const Vector3 along = m_Volumes[0].planes[4].normal;
    float largest = 0;
    for (size_t index = 0; index < m_Count; ++index) largest = std::max(largest, m_Cascades[index].sphere.w);
    // No caster of a box stands further from what it shades than the box is deep.
    const float depth = kCasterReach + 2 * largest;
    // A receiver looks up its shadow a little off its surface, by the biases, and the filter reads the texels around.
    const float texel = 2 * largest * TilesEachSide() / m_Resolution;
    const float margin = largest * (std::abs(m_Params.z) + std::abs(m_Params.w)) + 4 * texel;
    m_Reach = camera.DrawnFrustum();
    for (Plane& plane : m_Reach.planes) plane.distance += std::max(0.f, depth * glm::dot(plane.normal, along)) + margin;
}

ShadowMap::Cascade ShadowMap::Fit(const Camera& camera, Quaternion sun, float from, float to) const {
    // A sphere keeps its size as the camera turns, and moving it by whole texels keeps the edges of shadows still.
    const Vector3 center = camera.ViewportToWorldPoint({0.5f, 0.5f, (from + to) / 2});
    const float radius = std::ceil(glm::distance(center, camera.ViewportToWorldPoint({1, 1, to})) * 1.05f * 8) / 8;
    const float texel = 2 * radius * TilesEachSide() / m_Resolution;
    const Vector3 snapped = sun * (glm::round(glm::conjugate(sun) * center / texel) * texel);
    return {{snapped, radius},
            ViewFrom(snapped, sun),
            Orthographic(-radius, radius, -radius, radius, -radius - kCasterReach, radius)};
}

void ShadowMap::Render(RenderContext& context) {
    RenderTexture& map = context.GetTemporary(kShadowMap, {m_Resolution, m_Resolution, 24, RenderFormat::ShadowMap});
    context.SetTarget(map);
    context.Clear(true, std::nullopt);

    std::array<Vector4, 16> columns;
    std::array<Vector4, 4> spheres;
    for (size_t index = 0; index < m_Count; ++index) {
        const Cascade& cascade = m_Cascades[index];
        context.SetTarget(map, nullptr, cascade.tile);
        context.SetView(cascade.view, cascade.projection);
        context.DrawShadowCasters(m_Volumes[index]);

        const Matrix4 toTile = Trs({cascade.tile.Min(), 0}, {}, {cascade.tile.Size(), 1});
        const Matrix4 worldToShadow = toTile * ClipToTexture() * cascade.projection * cascade.view;
        for (int column = 0; column < 4; ++column) columns[index * 4 + column] = worldToShadow[column];
        spheres[index] = cascade.sphere;
    }

    PropertyBlock& globals = Shader::Globals();
    globals.SetVectorArray(kWorldToShadow, columns);
    globals.SetVectorArray(kSpheres, spheres);
    globals.SetVector(kParams, m_Params);
    globals.SetVector(kSoftness, m_Softness);
}

}  // namespace noxa
