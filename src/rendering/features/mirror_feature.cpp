/*
 * Draws planar reflections into pooled textures just before the main camera renders, and hands
 * each one to its mirror's renderers through a property block and a material keyword. Enabled
 * mirrors stand in a shared list, which the feature walks on the pipeline's camera events. When
 * the main camera begins, each visible mirror borrows a texture, and one hidden camera, set up
 * afresh for that mirror, renders into it; when the main camera ends, the textures go back. Global
 * render settings that are changed on the way are restored before the main camera goes on.
 */
#include "rendering/features/mirror_feature.h"

#include "engine/core/scope_exit.h"
#include "engine/gfx/enabled_list.h"
#include "engine/gfx/lighting/scene_lighting.h"
#include "engine/gfx/pipeline/quality.h"
#include "engine/gfx/pipeline/render_context.h"
#include "engine/scene/scene_object.h"
#include "rendering/pipeline_utillity.h"
#include "rendering/quality/render_quality.h"

namespace noxa {
namespace {

const PropertyId kReflectionTexture("_ReflMap"), kReflectionKeyword("_EXTRA_REFLECTION");

using Mirrors = EnabledList<MirrorReflection>;

// A point p goes to p - 2n(n·p + d), while a direction, with w = 0, is turned but not moved. The
// normal must have unit length. With n = (0, 1, 0) and d = -2, a height of 5 becomes 5 - 2(5 - 2)
// = -1.
Matrix4 ReflectionIn(const Plane& plane) {
    return Matrix4(1) - 2.f * glm::outerProduct(Vector4(plane.normal, 0), Vector4(plane.normal, plane.distance));
}

// The normal times minus the distance is a point on the plane; carried into view space, it gives
// the distance there. Treating the normal as a plain direction holds only while the view has no
// uneven scale; a mirrored view is fine.
Vector4 CameraSpacePlane(const Matrix4& view, const Plane& plane) {
    const Vector3 normal = Normalized(TransformVector(view, plane.normal));
    return {normal, -glm::dot(TransformPoint(view, plane.normal * -plane.distance), normal)};
}

}  // namespace

void MirrorReflection::Describe(TypeBuilder<MirrorReflection>& type) {
    using Self = MirrorReflection;
    type.Field("m_DisablePixelLights", &Self::m_DisablePixelLights, Stored)
        .Field("m_TextureSize", &Self::m_TextureSize, Stored)
        .Field("m_ClipPlaneOffset", &Self::m_ClipPlaneOffset, Stored)
        .Field("m_IsFlatMirror", &Self::m_IsFlatMirror, Stored)
        .Field("m_ColorOption", &Self::m_ColorOption, Stored)
        .Field("m_DepthOption", &Self::m_DepthOption, Stored)
        .Field("m_ReflectLayers", &Self::m_ReflectLayers, Stored)
        .Field("m_CameraClearFlags", &Self::m_CameraClearFlags, Stored)
        .Field("m_BackgroundColor", &Self::m_BackgroundColor, Stored)
        .Field("m_BoxCollider", &Self::m_BoxCollider, Stored)
        .Field("m_Renderers", &Self::m_Renderers, Stored);
}

void MirrorReflection::OnEnable() {
    UpdateMaterialKeyword(false);
    Mirrors::Add(this);
}

void MirrorReflection::OnDisable() {
    Mirrors::Remove(this);
    Clear();
}

void MirrorReflection::Clear() {
    // The texture goes first, so the keyword update finds none and leaves the property blocks
    // alone.
    ReleaseReflectionTexture();
    UpdateMaterialKeyword(false);
}

bool MirrorReflection::IsVisible(const Frustum& view) const {
    return !m_BoxCollider || view.Intersects(m_BoxCollider->WorldBounds());
}

Plane MirrorReflection::PlaneFor(const Camera& viewer) const {
    const Vector3 position = GetTransform().Position();
    const Vector3 normal =
        m_IsFlatMirror ? GetTransform().Up() : Normalized(position - viewer.GetTransform().Position());
    // The offset moves the plane along its normal: with the normal straight up, the object at
    // height 2 and an offset of 0.07, the distance is -2.07 and the plane lies at 2.07. Mirroring
    // and clipping both use this moved plane.
    return {normal, -glm::dot(normal, position) - m_ClipPlaneOffset};
}

std::optional<Rect> MirrorReflection::ShownPart(const Camera& viewer) const {
    // The renderers look the reflection up where they are on the screen, which is where they are in the view only
    // if the view covers the whole target.
    if (viewer.rect != RenderContext::kWhole) return std::nullopt;
    const Matrix4 worldToClip = viewer.Projection() * viewer.WorldToCamera();
    // Starts inside out, so that the first corner sets both ends. If no renderer adds a corner it
    // stays so, and the test after the loop answers none.
    Vector2 low(INFINITY), high(-INFINITY);
    for (const Ref<Renderer>& renderer : m_Renderers) {
        if (!renderer) continue;
        const Bounds bounds = renderer->WorldBounds();
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 sign(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
            const Vector4 clip = worldToClip * Vector4(bounds.center + sign * bounds.extents, 1);
            // A box that reaches behind the viewer may show anywhere.
            if (!(clip.w > 1e-4f)) return std::nullopt;
            const Vector2 point = Vector2(clip) / clip.w * 0.5f + 0.5f;
            low = glm::min(low, point);
            high = glm::max(high, point);
        }
    }
    if (!(low.x <= high.x)) return std::nullopt;
    // Two texels on each side, as a share of the picture: at a size of 256 that is about 0.008, so
    // a low edge at 0.25 moves to about 0.242. A box well off the screen is clamped to a part
    // without width or height.
    const float margin = 2.f / Clamp(m_TextureSize, 1, Picture::kMaxSize);
    const Vector2 from = glm::clamp(low - margin, 0.f, 1.f), to = glm::clamp(high + margin, 0.f, 1.f);
    return Rect::MinMax(from, glm::max(from, to));
}

RenderTexture& MirrorReflection::CreateReflectionTexture() {
    ReleaseReflectionTexture();
    const int size = Clamp(m_TextureSize, 1, Picture::kMaxSize);
    m_ReflectionTexture = RenderTexture::GetTemporary({size, size, 16});
    m_ReflectionTexture->SetName("ReflectionTexture");
    // The texture must be held by now, because this also binds it to the renderers.
    UpdateMaterialKeyword(true);
    return *m_ReflectionTexture;
}

void MirrorReflection::ReleaseReflectionTexture() {
    // The handle is emptied as the texture is given back, so that no later call returns the same
    // texture again.
    RenderTexture::ReleaseTemporary(std::exchange(m_ReflectionTexture, nullptr).Get());
}

void MirrorReflection::UpdateMaterialKeyword(bool enable) {
    PropertyBlock& block = PipelineUtillity::MPB();
    for (const Ref<Renderer>& renderer : m_Renderers) {
        if (!renderer || !renderer->SharedMaterial()) continue;
        // This changes the shared material, so it reaches whatever else is drawn with it.
        PipelineUtillity::SetKeyword(*renderer->SharedMaterial(), kReflectionKeyword, enable);
        if (!m_ReflectionTexture) continue;
        // The block is shared by all renderers. Filling it from this one first keeps the
        // renderer's other properties and drops those of the one before.
        renderer->GetPropertyBlock(block);
        block.SetTexture(kReflectionTexture, m_ReflectionTexture);
        renderer->SetPropertyBlock(block);
    }
}

void MirrorReflectionRF::Describe(TypeBuilder<MirrorReflectionRF>& type) {
    type.Field("LayerMask", &MirrorReflectionRF::layerMask, Stored);
}

void MirrorReflectionRF::OnEnable() {
    RenderPipeline::BeginCamera().Connect(
        this, [this](RenderContext& context, Camera& camera) { OnBeginCameraRendering(context, camera); });
    RenderPipeline::EndCamera().Connect(this, [](RenderContext&, Camera& camera) { OnEndCameraRendering(camera); });
}

void MirrorReflectionRF::Create() {
    if (!Instance) Instance = this;
}

void MirrorReflectionRF::OnDisable() {
    RenderPipeline::BeginCamera().Disconnect(this);
    RenderPipeline::EndCamera().Disconnect(this);
    // With the events disconnected nothing here would redraw or release the reflections, so the
    // mirrors turn plain at once.
    for (MirrorReflection* mirror : Mirrors::All()) mirror->Clear();
}

void MirrorReflectionRF::OnDestroy() {
    // Its object is kept across scenes, so a scene change does not remove it.
    if (m_ReflectionCamera) m_ReflectionCamera->Owner().DestroyImmediate();
}

void MirrorReflectionRF::OnBeginCameraRendering(RenderContext& context, const Camera& camera) {
    if (Mirrors::All().empty() || !IsValidCamera(camera)) return;
    if (RenderQuality::RenderReflection()) return DrawReflections(context, camera);
    // Otherwise they would go on showing a texture that is back in the pool.
    for (MirrorReflection* mirror : Mirrors::All()) mirror->Clear();
}

void MirrorReflectionRF::OnEndCameraRendering(const Camera& camera) {
    if (!IsValidCamera(camera)) return;
    for (MirrorReflection* mirror : Mirrors::All()) mirror->ReleaseReflectionTexture();
}

void MirrorReflectionRF::DrawReflections(RenderContext& context, const Camera& camera) {
    if (!m_ReflectionCamera) InitReflectionCamera();

    const int pixelLights = Quality::PixelLightCount();
    const bool fog = std::exchange(SceneLighting::Current().fog, false);
    const bool flares = RenderQuality::RenderLensFlare();
    RenderQuality::SetRenderLensFlare(false);
    // Mirroring reverses the winding of triangles; without this the front faces would be culled.
    context.invertCulling = true;
    // Runs on every way out, exceptions included, so that the main camera draws with the settings
    // it had.
    const ScopeExit restore([&] {
        context.invertCulling = false;
        RenderQuality::SetRenderLensFlare(flares);
        SceneLighting::Current().fog = fog;
        Quality::SetPixelLightCount(pixelLights);
    });

    const Frustum view = camera.GetFrustum();
    // Indexing reads the list afresh on each turn, so no iterator is held across the nested
    // rendering.
    for (size_t index = 0; index < Mirrors::All().size(); ++index) {
        MirrorReflection& mirror = *Mirrors::All()[index];
        if (mirror.m_Renderers.empty() || !mirror.IsVisible(view)) continue;
        UpdateReflectionCamera(mirror, camera, mirror.CreateReflectionTexture());
        // Set for each mirror drawn, or one without pixel lights would take them from the next as
        // well.
        Quality::SetPixelLightCount(mirror.m_DisablePixelLights ? 0 : pixelLights);
        RenderPipeline::RenderSingleCamera(*m_ReflectionCamera);
    }
}

void MirrorReflectionRF::InitReflectionCamera() {
    SceneObject& object = SceneObject::Create("Reflection camera");
    object.hidden = true;
    object.KeepAcrossScenes();
    m_ReflectionCamera = object.AddComponent<Camera>();
    // Left disabled because `DrawReflections` renders it explicitly, once for each mirror drawn.
    m_ReflectionCamera->SetEnabled(false);
}

void MirrorReflectionRF::UpdateReflectionCamera(const MirrorReflection& mirror, const Camera& camera,
                                                RenderTexture& target) {
    Camera& eye = *m_ReflectionCamera;
    // Has to come first, as the copy would overwrite what is set below.
    eye.CopyFrom(camera);
    eye.cameraType = CameraType::Reflection;

    // The matrices make the picture; the transform only says from where distances count.
    const Plane plane = mirror.PlaneFor(camera);
    const Matrix4 reflection = ReflectionIn(plane);
    eye.customView = camera.WorldToCamera() * reflection;
    // Lays the near plane onto the mirror, so that things behind it do not get into the
    // reflection. The plane is needed in the mirrored view's space, so the view must be set before
    // this.
    eye.customProjection = Oblique(camera.Projection(), CameraSpacePlane(*eye.customView, plane));
    // With the plane at height 2.07, a camera at height 5 counts from 5 - 2(5 - 2.07) = -0.86.
    eye.GetTransform().SetPosition(TransformPoint(reflection, camera.GetTransform().Position()));
    eye.GetTransform().SetEulerAngles(camera.GetTransform().EulerAngles() * Vector3(0, 1, 1));

    // A layer is reflected only if the mirror, the viewing camera and the feature all include it.
    eye.cullingMask = mirror.m_ReflectLayers & camera.cullingMask & layerMask;
    eye.clearMode = mirror.m_CameraClearFlags;
    eye.backgroundColor = mirror.m_BackgroundColor;
    eye.targetTexture = target;
    eye.rect = RenderContext::kWhole;
    // The rest of the picture is never looked at.
    eye.drawnPart = mirror.ShownPart(camera);
    eye.Data().depthTextureOption = mirror.m_DepthOption;
    eye.Data().opaqueTextureOption = mirror.m_ColorOption;
}

}  // namespace noxa
