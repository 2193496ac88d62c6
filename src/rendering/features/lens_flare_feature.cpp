/*
 * Draws lens flares for the main camera after the transparent objects. For each enabled source,
 * the pass updates a brightness that follows visibility, finds the flare's place in view space,
 * fills the property block and draws the source's mesh. Meshes are built only when needed, and go
 * back to a shared queue when a source is disabled.
 */
#include "rendering/features/lens_flare_feature.h"

#include <deque>

#include "engine/core/time.h"
#include "engine/gfx/cameras/camera.h"
#include "engine/gfx/enabled_list.h"
#include "engine/gfx/lighting/scene_lighting.h"
#include "engine/gfx/pipeline/forward_renderer.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"
#include "rendering/quality/render_quality.h"

namespace noxa {
namespace {

const PropertyId kScale("_Scale"), kOcclusion("_Occlusion");

constexpr float kLongestRay = 10000;
/// An element of size 1 reaches this share of its distance to each side, and 1.4 times as far to each corner.
constexpr float kUnitSize = 0.01f, kDiagonal = 1.4f;

struct SpareMeshes {
    std::deque<Ref<Mesh>> queue;
};

}  // namespace

void LensFlareForPipeline::Describe(TypeBuilder<LensFlareForPipeline>& type) {
    using Self = LensFlareForPipeline;
    type.Field("m_Flare", &Self::m_Flare, Stored)
        .Field("m_Color", &Self::m_Color, Stored)
        .Field("m_Brightness", &Self::m_Brightness, Stored)
        .Field("m_FadeSpeed", &Self::m_FadeSpeed, Stored)
        .Field("m_IgnoreLayers", &Self::m_IgnoreLayers, Stored)
        .Field("m_Directional", &Self::m_Directional, Stored);
}

void LensFlareForPipeline::OnEnable() {
    // The flare fades in from nothing each time it is enabled.
    m_TempBrightness = 0;
    EnabledList<LensFlareForPipeline>::Add(this);
}

void LensFlareForPipeline::OnDisable() {
    LensFlarePassFeature::ReleaseMesh(m_Mesh);
    EnabledList<LensFlareForPipeline>::Remove(this);
}

bool LensFlareForPipeline::CanDraw() const {
    return m_Flare && m_Flare->m_FlareTexture && !m_IgnoreLayers.Contains(Owner().Layer());
}

bool LensFlareForPipeline::IsSeenBy(const Camera& camera) const {
    // A sun shines towards the camera that faces it, so its point is behind that camera. The projection mirrors it
    // to where the sun is seen.
    const Vector3 source =
        m_Directional ? camera.GetTransform().Position() + GetTransform().Forward() : GetTransform().Position();
    const Vector3 seen = camera.WorldToViewportPoint(source);
    // Written as a negated test so that a coordinate that is not a number also counts as unseen.
    if (!(seen.x > 0 && seen.x < 1 && seen.y > 0 && seen.y < 1)) return false;
    // A sun's point lies behind the camera on purpose, so the depth test is left out for it.
    if (!m_Directional && (seen.z <= 0 || seen.z >= camera.farClipPlane)) return false;

    const Ray ray = camera.ViewportPointToRay(Vector2(seen));
    // The ray ends at the source, so that objects behind it do not hide it.
    const float length = m_Directional ? kLongestRay : std::min(glm::distance(ray.origin, source), kLongestRay);
    // Layers in `m_IgnoreLayers` do not block the view.
    return !Physics::Raycast(ray, length, ~m_IgnoreLayers);
}

void LensFlareForPipeline::UpdateBrightness(const Camera& camera) {
    const bool visible = IsSeenBy(camera);
    // Fading out uses half the speed. With a fade speed of 5 and a frame of 0.02 s, the step is
    // 0.1 when seen and 0.05 when hidden.
    const float step = Clamp01(m_FadeSpeed * Time::Delta() * (visible ? 1 : 0.5f));
    // The smoothed step is a share of the remaining distance: 0.1 becomes 0.028, so brightness
    // goes from 0 to 0.028 in that frame. As the step is clamped to 1, it cannot overshoot.
    m_TempBrightness = Lerp(m_TempBrightness, visible ? 1.f : 0.f, step * step * (3 - 2 * step));
}

Vector3 LensFlareForPipeline::PlaceInView(const Camera& camera) const {
    if (!m_Directional) return TransformPoint(camera.WorldToCamera(), GetTransform().Position());
    // Only the direction counts for a sun, so its flare is put towards it at twice the near
    // distance: 0.6 for a near plane at 0.3.
    return TransformVector(camera.WorldToCamera(), GetTransform().Forward() * (-2 * camera.nearClipPlane));
}

Mesh& LensFlareForPipeline::UpdateMesh() {
    // Must come before `GetMesh`, which fills `m_Mesh`. A new or reused mesh is empty and has to
    // be built.
    m_MeshDirty |= !m_Mesh;
    LensFlarePassFeature::GetMesh(m_Mesh);
    if (std::exchange(m_MeshDirty, false)) m_Flare->BuildMesh(m_Mesh->Edit());
    return *m_Mesh;
}

void LensFlareForPipeline::UpdateMaterialPropertyBlock(PropertyBlock& block, Vector3 inView) const {
    const SceneLighting& air = SceneLighting::Current();
    const float fog = m_Flare->m_UseFog && air.fog ? inView.z * air.fogDensity : 0;
    block.SetTexture(shader_ids::kMainTex, m_Flare->m_FlareTexture);
    // Alpha carries the fog instead of the colour's own alpha. At depth 50 and density 0.01, `fog`
    // is 0.5 and alpha about 0.78; without fog it is 1.
    block.SetColor(shader_ids::kColor, m_Color.WithAlpha(std::exp(-fog * fog)));
    // Growing with depth keeps the flare's size on screen constant. At depth 10 the first two
    // components are 0.1, and the last two point from the view's middle to the source with length
    // 0.14.
    block.SetVector(kScale, Vector4(Vector2(1), Normalized(Vector2(inView)) * kDiagonal) * (inView.z * kUnitSize));
    block.SetFloat(kOcclusion, m_TempBrightness);
}

void LensFlarePassFeature::Describe(TypeBuilder<LensFlarePassFeature>& type) {
    type.Field("passTag", &LensFlarePassFeature::passTag, Stored)
        .Field("m_Material", &LensFlarePassFeature::m_Material, Stored);
}

void LensFlarePassFeature::GetMesh(Ref<Mesh>& mesh) {
    std::deque<Ref<Mesh>>& spare = Service<SpareMeshes>().queue;
    // Drops spare references that have become empty until it finds a usable mesh, which also
    // leaves the queue. A caller that already has a mesh keeps it.
    for (; !mesh && !spare.empty(); spare.pop_front()) mesh = spare.front();
    if (!mesh) mesh = noxa::Create<Mesh>();
}

void LensFlarePassFeature::ReleaseMesh(Ref<Mesh>& mesh) {
    if (!mesh) return;
    mesh->Clear();
    // Empties the caller's reference too, so that two sources never share a mesh.
    Service<SpareMeshes>().queue.push_back(std::exchange(mesh, nullptr));
}

void LensFlarePassFeature::AddRenderPasses(ForwardRenderer& renderer, RenderingData&) {
    renderer.EnqueuePass(*m_Pass);
}

LensFlarePassFeature::LensFlareRenderPass::LensFlareRenderPass(std::string tag, Ref<Material> material)
    : m_Tag(std::move(tag)), m_Material(std::move(material)) {
    renderPassEvent = RenderPassEvent::AfterTransparents;
}

void LensFlarePassFeature::LensFlareRenderPass::Execute(RenderContext& context, RenderingData& data) {
    const Camera& camera = data.camera;
    const auto sources = EnabledList<LensFlareForPipeline>::All();
    // Brightness is kept per source and not per camera, so a second camera would advance the same
    // fade again.
    if (!RenderQuality::RenderLensFlare() || !m_Material || sources.empty() || &camera != Camera::Main()) return;

    const CommandBuffer::Pooled commands = CommandBuffer::Get(m_Tag);
    for (LensFlareForPipeline* source : sources) {
        if (!source->CanDraw()) continue;
        source->UpdateBrightness(camera);
        // Skips a source not seen since it was enabled. One that fades out only nears 0, unless a
        // step reaches 1, and is still drawn meanwhile.
        if (source->m_TempBrightness == 0) continue;

        const Vector3 inView = source->PlaceInView(camera);
        source->UpdateMaterialPropertyBlock(m_Block, inView);
        // Back to world space with no rotation and unit scale, as the block already carries the
        // size.
        const Matrix4 toWorld = Trs(TransformPoint(camera.CameraToWorld(), inView), {}, Vector3(1));
        commands->DrawMesh(source->UpdateMesh(), toWorld, *m_Material, 0, 0, &m_Block);
    }
    context.Execute(*commands);
}

}  // namespace noxa
