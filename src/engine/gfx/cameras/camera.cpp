/*
 * Makes the camera's settings known to stored data and scripts, keeps the list of enabled cameras,
 * and converts points between the world, the view and the screen. Nothing derived is cached: the
 * matrices and the pixel rect are worked out on each call, and a custom aspect, view or projection
 * takes the place of the derived one. World points go through the view and projection matrices to
 * viewport points, and these through the pixel rect to screen points; the way back solves the same
 * steps in reverse. Enabling a camera starts the pipeline and then lists the camera, and `Main`
 * searches that list.
 */
#include "engine/gfx/cameras/camera.h"

#include "engine/gfx/cameras/view_matrices.h"
#include "engine/gfx/device/screen.h"
#include "engine/gfx/enabled_list.h"
#include "engine/gfx/pipeline/render_pipeline.h"
#include "engine/scene/scene_object.h"

namespace noxa {
namespace {

void SetCullDistances(Camera& camera, const std::vector<float>& distances) {
    // The array has a fixed size: a longer list would write past its end, and a shorter one would
    // leave old distances in the last layers.
    if (distances.size() != Layers::kCount) throw Error("The cull distances must be 32, one for each layer");
    std::ranges::copy(distances, camera.layerCullDistances.begin());
}

// `cameraType` is open to scripts but not marked as stored. The custom aspect, view and projection
// are left out here, since `Camera::Describe` offers them as properties that read the derived
// value while no custom one is set; `drawnPart` is registered in neither.
void DescribeSettings(TypeBuilder<Camera>& type) {
    type.Field("clearMode", &Camera::clearMode, Stored | Scripted)
        .Field("backgroundColor", &Camera::backgroundColor, Stored | Scripted)
        .Field("cullingMask", &Camera::cullingMask, Stored | Scripted)
        .Field("depth", &Camera::depth, Stored | Scripted)
        .Field("rect", &Camera::rect, Stored | Scripted)
        .Field("targetTexture", &Camera::targetTexture, Stored | Scripted)
        .Field("orthographic", &Camera::orthographic, Stored | Scripted)
        .Field("orthographicSize", &Camera::orthographicSize, Stored | Scripted)
        .Field("fieldOfView", &Camera::fieldOfView, Stored | Scripted)
        .Field("nearClipPlane", &Camera::nearClipPlane, Stored | Scripted)
        .Field("farClipPlane", &Camera::farClipPlane, Stored | Scripted)
        .Property(
            "layerCullDistances",
            [](const Camera& camera) {
                // Hands out a copy, so changing an element of it leaves the camera as it was until
                // the whole list is assigned again.
                return std::vector(camera.layerCullDistances.begin(), camera.layerCullDistances.end());
            },
            &SetCullDistances, Stored | Scripted)
        .Field("layerCullSpherical", &Camera::layerCullSpherical, Stored | Scripted)
        .Field("cameraType", &Camera::cameraType, Scripted)
        .Field("depthTextureMode", &Camera::depthTextureMode, Stored | Scripted)
        .Field("allowHDR", &Camera::allowHdr, Stored | Scripted)
        .Field("allowMSAA", &Camera::allowMsaa, Stored | Scripted)
        .Field("allowDynamicResolution", &Camera::allowDynamicResolution, Stored | Scripted)
        .Field("useOcclusionCulling", &Camera::useOcclusionCulling, Stored | Scripted);
}

}  // namespace

void Describe(TypeBuilder<ClearMode>& type) {
    using enum ClearMode;
    type.Constant("Skybox", Skybox)
        .Constant("SolidColor", SolidColor)
        .Constant("Depth", Depth)
        .Constant("Nothing", Nothing);
}

void Describe(TypeBuilder<CameraType>& type) {
    using enum CameraType;
    type.Constant("Game", Game)
        .Constant("SceneView", SceneView)
        .Constant("Preview", Preview)
        .Constant("Reflection", Reflection);
}

void Describe(TypeBuilder<DepthTextureMode>& type) {
    type.Constant("None", DepthTextureMode::None).Constant("Depth", DepthTextureMode::Depth);
}

void Describe(TypeBuilder<CameraRenderType>& type) {
    type.Constant("Base", CameraRenderType::Base).Constant("Overlay", CameraRenderType::Overlay);
}

void Describe(TypeBuilder<CameraOverride>& type) {
    using enum CameraOverride;
    type.Constant("Off", Off).Constant("On", On).Constant("UsePipelineSettings", UsePipelineSettings);
}

void CameraData::Describe(TypeBuilder<CameraData>& type) {
    type.Field("renderType", &CameraData::renderType, Stored | Scripted)
        .Field("cameraStack", &CameraData::cameraStack, Stored | Scripted)
        .Field("clearDepth", &CameraData::clearDepth, Stored | Scripted)
        .Field("renderShadows", &CameraData::renderShadows, Stored | Scripted)
        .Field("renderPostProcessing", &CameraData::renderPostProcessing, Stored | Scripted)
        .Field("interfaceLayers", &CameraData::interfaceLayers, Stored | Scripted)
        .Field("volumeLayerMask", &CameraData::volumeLayerMask, Stored | Scripted)
        .Field("volumeTrigger", &CameraData::volumeTrigger, Stored | Scripted)
        .Field("depthTextureOption", &CameraData::depthTextureOption, Stored | Scripted)
        .Field("opaqueTextureOption", &CameraData::opaqueTextureOption, Stored | Scripted);
}

// Setting `aspect` or one of the two matrices pins it: it stops following the target or the
// transform until the matching reset method empties the optional. The ray methods are registered a
// second time for a `Vector3`, whose z plays no part.
void Camera::Describe(TypeBuilder<Camera>& type) {
    DescribeSettings(type);
    type.StaticProperty("main", &Main, Scripted)
        .Property("data", &Camera::Data, Scripted)
        .Property("pixelRect", &Camera::PixelRect, Scripted)
        .Property("pixelWidth", &Camera::PixelWidth, Scripted)
        .Property("pixelHeight", &Camera::PixelHeight, Scripted)
        .Property(
            "aspect", &Camera::Aspect, [](Camera& camera, float aspect) { camera.customAspect = aspect; }, Scripted)
        .Property(
            "worldToCameraMatrix", &Camera::WorldToCamera,
            [](Camera& camera, Matrix4 view) { camera.customView = view; }, Scripted)
        .Property(
            "projectionMatrix", &Camera::Projection,
            [](Camera& camera, Matrix4 projection) { camera.customProjection = projection; }, Scripted)
        .Property("cameraToWorldMatrix", &Camera::CameraToWorld, Scripted)
        .Method(
            "ResetAspect", [](Camera& camera) { camera.customAspect.reset(); }, Scripted)
        .Method(
            "ResetWorldToCameraMatrix", [](Camera& camera) { camera.customView.reset(); }, Scripted)
        .Method(
            "ResetProjectionMatrix", [](Camera& camera) { camera.customProjection.reset(); }, Scripted)
        .Method("CopyFrom", &Camera::CopyFrom, Scripted)
        .Method("Render", &Camera::Render, Scripted)
        .Method("WorldToViewportPoint", &Camera::WorldToViewportPoint, Scripted)
        .Method("ViewportToWorldPoint", &Camera::ViewportToWorldPoint, Scripted)
        .Method("ViewportToScreenPoint", &Camera::ViewportToScreenPoint, Scripted)
        .Method("ScreenToViewportPoint", &Camera::ScreenToViewportPoint, Scripted)
        .Method("WorldToScreenPoint", &Camera::WorldToScreenPoint, Scripted)
        .Method("ScreenToWorldPoint", &Camera::ScreenToWorldPoint, Scripted)
        .Method("ViewportPointToRay", &Camera::ViewportPointToRay, Scripted)
        .Method(
            "ViewportPointToRay", [](const Camera& camera, Vector3 point) { return camera.ViewportPointToRay(point); },
            Scripted)
        .Method("ScreenPointToRay", &Camera::ScreenPointToRay, Scripted)
        .Method(
            "ScreenPointToRay", [](const Camera& camera, Vector3 point) { return camera.ScreenPointToRay(point); },
            Scripted);
}

// Compares tags anew on every call. With several tagged cameras, the order of the list decides.
Camera* Camera::Main() {
    const auto found =
        std::ranges::find_if(All(), [](const Camera* camera) { return camera->Owner().Tag() == "MainCamera"; });
    return found == All().end() ? nullptr : *found;
}

std::span<Camera* const> Camera::All() {
    return EnabledList<Camera>::All();
}

void Camera::OnEnable() {
    RenderPipeline::Start();
    EnabledList<Camera>::Add(this);
}

void Camera::OnDisable() {
    EnabledList<Camera>::Remove(this);
}

// Stretches the drawn part over the whole width and height of clip space, so that the side planes
// taken from the matrix bound that part alone; depth is left as it is.
Frustum Camera::DrawnFrustum() const {
    const Matrix4 worldToClip = Projection() * WorldToCamera();
    if (!drawnPart || *drawnPart == Rect{0, 0, 1, 1}) return Frustum::Of(worldToClip);
    // Takes the part to the whole of clip space, as x' = a x + b w, and likewise for y.
    const Vector2 low = drawnPart->Min() * 2.f - 1.f, high = drawnPart->Max() * 2.f - 1.f;
    Matrix4 toPart(1);
    for (int axis = 0; axis < 2; ++axis) {
        // For a part from 0.5 to 1, low is 0 and high is 1, so the scale is 2 and the shift -1:
        // with w = 1, x = 0 goes to -1 and x = 1 stays 1. The lower limit keeps a part without
        // width from dividing by zero.
        const float width = std::max(high[axis] - low[axis], 1e-6f);
        toPart[axis][axis] = 2 / width;
        toPart[3][axis] = -(high[axis] + low[axis]) / width;
    }
    return Frustum::Of(toPart * worldToClip);
}

// Assigning through the base class copies the settings and leaves the component itself alone. The
// custom matrices come along, so with a copied `customView` the new placement does not move the
// view. The `CameraData` is not taken over.
void Camera::CopyFrom(const Camera& other) {
    static_cast<CameraSettings&>(*this) = other;
    GetTransform().SetPosition(other.GetTransform().Position());
    GetTransform().SetRotation(other.GetTransform().Rotation());
    Owner().SetLayer(other.Owner().Layer());
}

// Not a mere read: the call may add a component to the object.
CameraData& Camera::Data() {
    return Owner().GetOrAddComponent<CameraData>();
}

void Camera::Render() {
    RenderPipeline::RenderStack(*this);
}

// Rounds the corners rather than the size, so that neighbouring cameras meet without a gap or an
// overlap: on a target 1001 pixels wide, the shares 0 to 0.3 and 0.3 to 1 both have an edge at
// pixel 300. Clamping cuts off what reaches past the target.
Rect Camera::PixelRect() const {
    const Vector2 size = targetTexture ? targetTexture->Size() : Screen::Size();
    const auto corner = [&](Vector2 share) { return glm::round(Vector2(Clamp01(share.x), Clamp01(share.y)) * size); };
    return Rect::MinMax(corner(rect.Min()), corner(rect.Max()));
}

// An empty pixel rect gives 1, which keeps a division by zero out of the projection.
float Camera::Aspect() const {
    const Rect pixels = PixelRect();
    return customAspect.value_or(pixels.width > 0 && pixels.height > 0 ? pixels.width / pixels.height : 1);
}

Matrix4 Camera::WorldToCamera() const {
    return customView ? *customView : ViewFrom(GetTransform().Position(), GetTransform().Rotation());
}

Matrix4 Camera::Projection() const {
    return customProjection ? *customProjection : ProjectionOf(*this, Aspect());
}

Vector3 Camera::WorldToViewportPoint(Vector3 point) const {
    const Vector4 seen = WorldToCamera() * Vector4(point, 1);
    const Vector4 clip = Projection() * seen;
    // A clip x of 5 with w = 10 gives 0.5, and so 0.75 in the viewport. Where w is 0 there is no
    // such point, and x and y are both 0. The view looks down -z, hence the sign: a negative
    // result lies behind the camera, where a perspective x and y come out mirrored.
    return {clip.w == 0 ? Vector2() : Vector2(clip) / clip.w * 0.5f + 0.5f, -seen.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 point) const {
    // Solved for x and y at the given depth, which is exact where going through the far plane would not be.
    const Matrix4 projection = Projection();
    const Vector4 onAxis = projection * Vector4(0, 0, -point.z, 1);
    // All points at one depth share the same w, so the wanted clip position is the viewport point,
    // taken to -1 to 1, times w. Subtracting what the axis point already has allows for off-centre
    // projections. With a 90 degree square view, (0.75, 0.5) at depth 10 wants (5, 0), which is 5
    // to the right.
    const Vector2 wanted = (Vector2(point) * 2.f - 1.f) * onAxis.w - Vector2(onAxis);
    return TransformPoint(CameraToWorld(), {glm::inverse(glm::mat2(projection)) * wanted, -point.z});
}

// The result counts from the target's corner, not the camera's: in a rect that starts at 300 and
// is 700 wide, x = 0.5 is pixel 650.
Vector3 Camera::ViewportToScreenPoint(Vector3 point) const {
    const Rect pixels = PixelRect();
    return {pixels.Min() + Vector2(point) * pixels.Size(), point.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 point) const {
    const Rect pixels = PixelRect();
    // The lower limit of one pixel avoids a division by zero when the rect is empty.
    return {(Vector2(point) - pixels.Min()) / glm::max(pixels.Size(), 1.f), point.z};
}

Ray Camera::ViewportPointToRay(Vector2 point) const {
    // Points this far apart keep the rounding of world coordinates small beside their difference,
    // which gives the direction. The second may lie past the far plane.
    constexpr float kFarEnough = 100;
    const Vector3 start = ViewportToWorldPoint({point, nearClipPlane});
    return {start, ViewportToWorldPoint({point, nearClipPlane + kFarEnough}) - start};
}

}  // namespace noxa
