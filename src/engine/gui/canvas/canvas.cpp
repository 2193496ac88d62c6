/*
 * Holds the settings of a canvas, finds which canvas above governs it, fits a root to its display
 * and passes the finished batches on for drawing. Mode, camera and scale are read through the
 * root, and sorting through the sorting canvas, so a nested canvas may store values that are not
 * in force. Changes to what is drawn set m_Dirty; Batch rebuilds and clears it, and Submit then
 * queues whatever the last Batch left.
 */
#include "engine/gui/canvas/canvas.h"

#include "engine/core/pool.h"
#include "engine/gfx/cameras/camera.h"
#include "engine/gfx/device/screen.h"
#include "engine/gfx/renderers/sorting_layers.h"
#include "engine/gui/canvas/canvas_batcher.h"
#include "engine/gui/canvas/canvas_scaler.h"
#include "engine/gui/canvas/canvas_system.h"

namespace noxa {

namespace {

constexpr float kSmallestScale = 0.01f;

/// Touches the transform only where it is wrong, since every change has the canvas batched again.
void PlaceInWorld(Transform& transform, Vector3 position, Quaternion rotation, float uniformScale) {
    Vector3 scale(uniformScale);
    if (const Transform* parent = transform.Parent()) {
        const Vector3 parentScale = parent->LossyScale();
        position = parent->InverseTransformPoint(position);
        rotation = glm::conjugate(parent->Rotation()) * rotation;
        // Each axis undoes the parent's scale, and an axis scaled to zero counts as 1 to avoid
        // dividing by it: a scale of 2 under a parent of (4, 1, 0) becomes (0.5, 2, 2).
        for (int i = 0; i < 3; ++i) scale[i] /= parentScale[i] != 0 ? parentScale[i] : 1;
    }
    if (transform.LocalPosition() != position) transform.SetLocalPosition(position);
    // The quaternion product above rounds, so an exact comparison could find a change each time
    // and keep the canvas dirty.
    if (!Approximately(transform.LocalRotation(), rotation)) transform.SetLocalRotation(rotation);
    if (transform.LocalScale() != scale) transform.SetLocalScale(scale);
}

}  // namespace

void Describe(TypeBuilder<RenderMode>& type) {
    type.Constant("ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay)
        .Constant("ScreenSpaceCamera", RenderMode::ScreenSpaceCamera)
        .Constant("WorldSpace", RenderMode::WorldSpace);
}

void Canvas::Describe(TypeBuilder<Canvas>& type) {
    type.Property("renderMode", &Canvas::GetRenderMode, &Canvas::SetRenderMode, Stored | Scripted)
        .Property("worldCamera", &Canvas::WorldCamera, &Canvas::SetWorldCamera, Stored | Scripted)
        .Property("planeDistance", &Canvas::PlaneDistance, &Canvas::SetPlaneDistance, Stored | Scripted)
        .Property("scaleFactor", &Canvas::ScaleFactor, &Canvas::SetScaleFactor, Stored | Scripted)
        .Property("referencePixelsPerUnit", &Canvas::ReferencePixelsPerUnit, &Canvas::SetReferencePixelsPerUnit, Stored | Scripted)
        .Property("pixelPerfect", &Canvas::PixelPerfect, &Canvas::SetPixelPerfect, Stored | Scripted)
        .Property("overrideSorting", &Canvas::OverrideSorting, &Canvas::SetOverrideSorting, Stored | Scripted)
        .Property("sortingOrder", &Canvas::SortingOrder, &Canvas::SetSortingOrder, Stored | Scripted)
        .Property("sortingLayerName", &Canvas::SortingLayerName, &Canvas::SetSortingLayerName, Stored | Scripted)
        .Property("additionalShaderChannels", &Canvas::AdditionalShaderChannels, &Canvas::SetAdditionalShaderChannels, Stored | Scripted)
        .Property("sortingLayerID", &Canvas::SortingLayerId, Scripted)
        .Property("isRootCanvas", &Canvas::IsRootCanvas, Scripted)
        .Property("rootCanvas", &Canvas::RootCanvas, Scripted)
        .Static("ForceUpdateCanvases", &Canvas::ForceUpdateCanvases, Scripted);
}

Canvas::Canvas() : m_Batcher(std::make_unique<CanvasBatcher>()) {}

// Defined here because deleting the batcher needs its complete type, which the header only
// declares.
Canvas::~Canvas() = default;

Canvas* Canvas::Above(const Transform* transform) {
    // The search includes the given transform, so callers that want an enclosing canvas pass the
    // parent. A null parent simply finds nothing.
    for (; transform; transform = transform->Parent()) {
        if (auto* canvas = FindEnabled<Canvas>(transform->Owner())) return canvas;
    }
    return nullptr;
}

void Canvas::ForceUpdateCanvases() {
    CanvasSystem::Get().Rebuild();
}

bool Canvas::IsShown() const {
    if (!IsActiveAndEnabled()) return false;
    // Above cannot serve here, since it passes over disabled canvases, and those are what this
    // loop looks for.
    for (const Transform* node = GetTransform().Parent(); node; node = node->Parent()) {
        const auto* outer = node->Owner().GetComponent<Canvas>();
        if (outer && !outer->Enabled()) return false;
    }
    return true;
}

Canvas& Canvas::RootCanvas() const {
    const Canvas* outer = Above(GetTransform().Parent());
    return outer ? outer->RootCanvas() : const_cast<Canvas&>(*this);
}

Canvas& Canvas::SortingCanvas() const {
    // Climbs until a canvas overrides the sorting or has none above it. With a plain canvas inside
    // an overriding one inside a root, the innermost yields the overriding one.
    const Canvas* outer = m_OverrideSorting ? nullptr : Above(GetTransform().Parent());
    return outer ? outer->SortingCanvas() : const_cast<Canvas&>(*this);
}

Camera* Canvas::WorldCamera() const {
    return RootCanvas().m_WorldCamera.Get();
}

void Canvas::SetRenderMode(RenderMode mode) {
    if (Assign(m_RenderMode, mode)) AnnounceChange();
}

void Canvas::SetWorldCamera(Ref<Camera> camera) {
    if (Assign(m_WorldCamera, std::move(camera))) FitToDisplay();
}

void Canvas::SetPlaneDistance(float distance) {
    if (Assign(m_PlaneDistance, distance)) FitToDisplay();
}

void Canvas::SetScaleFactor(float factor) {
    // Written so that NaN also fails the comparison and yields the minimum; FitToDisplay divides
    // by this factor.
    if (Assign(m_ScaleFactor, factor > kSmallestScale ? factor : kSmallestScale)) AnnounceChange();
}

void Canvas::SetReferencePixelsPerUnit(float pixels) {
    if (Assign(m_ReferencePixelsPerUnit, pixels > kSmallestScale ? pixels : kSmallestScale)) AnnounceChange();
}

void Canvas::SetPixelPerfect(bool pixelPerfect) {
    if (Assign(m_PixelPerfect, pixelPerfect)) AnnounceChange();
}

void Canvas::SetOverrideSorting(bool overrides) {
    if (Assign(m_OverrideSorting, overrides)) AnnounceChange();
}

void Canvas::SetAdditionalShaderChannels(int channels) {
    // Channels affect only the vertices that the batcher writes, so batching again is enough and
    // no layout is needed.
    if (Assign(m_Channels, channels)) InvalidateTree(GetTransform());
}

bool Canvas::IsOverlay() const {
    const Canvas& root = RootCanvas();
    return root.m_RenderMode != RenderMode::WorldSpace &&
           (root.m_RenderMode != RenderMode::ScreenSpaceCamera || !root.m_WorldCamera);
}

Camera* Canvas::EventCamera() const {
    if (IsOverlay()) return nullptr;
    Camera* own = WorldCamera();
    return own ? own : Camera::Main();
}

Vector2 Canvas::DisplaySize() const {
    const Camera* camera = EventCamera();
    return camera ? camera->PixelRect().Size() : Screen::Size();
}

int Canvas::SortingLayerId() const {
    return SortingLayers::NameToId(SortingLayerName());
}

int Canvas::BatchCount() const {
    // A canvas drawn as part of another reports 0, even if it still holds batches from when it
    // sorted itself.
    return IsShown() && SortsItself() ? static_cast<int>(m_Batcher->Batches().size()) : 0;
}

void Canvas::Invalidate(const Transform& transform) {
    // The mark goes to the sorting canvas and not the nearest one, because only its batches are
    // drawn.
    if (const Canvas* canvas = Above(&transform)) canvas->SortingCanvas().m_Dirty = true;
}

void Canvas::InvalidateTree(const Transform& transform) {
    Invalidate(transform);
    ScratchList<Canvas*> nested;
    transform.Owner().CollectInChildren<Canvas>(nested, Inactive::Skip);
    // A nested canvas that does not sort itself just keeps the mark, and is batched if it later
    // starts to.
    for (Canvas* canvas : nested) canvas->m_Dirty = true;
}

void Canvas::OnEnable() {
    GetRectTransform();
    CanvasSystem::Get().m_Canvases.emplace_back(this);
    AnnounceChange();
}

void Canvas::OnDisable() {
    std::erase(CanvasSystem::Get().m_Canvases, this);
    AnnounceChange();
}

void Canvas::OnDestroy() {
    m_Batcher->Release();
}

void Canvas::OnParentChanged() {
    // The move may have made this a root or a nested canvas, so batches built before it cannot be
    // kept.
    m_Dirty = true;
    FitToDisplay();
}

void Canvas::AnnounceChange() {
    // Starts at the parent because this canvas may be disabled by now or have just changed its
    // sorting; either way the enclosing one must take its graphics in or drop them.
    if (const Transform* parent = GetTransform().Parent()) Invalidate(*parent);
    if (!Owner().ActiveInHierarchy()) return;
    FitToDisplay();
    Broadcast(Owner(), &UiComponent::OnCanvasChanged, true);
}

void Canvas::FitToDisplay() {
    if (!IsShown() || !IsRootCanvas()) return;
    // Applied before the mode is tested, so world canvases are scaled too, and before
    // m_ScaleFactor is used below.
    if (auto* scaler = FindEnabled<CanvasScaler>(Owner())) scaler->Apply();
    if (m_RenderMode == RenderMode::WorldSpace) return;

    RectTransform& rect = GetRectTransform();
    // At least one pixel each way, since the height is a divisor further down.
    const Vector2 display = glm::max(DisplaySize(), Vector2(1));
    rect.SetAnchors(Vector2(0), Vector2(0));
    rect.SetPivot(Vector2(0.5f));
    // With both anchors on one point the size delta is the whole size: 1920 by 1080 pixels at a
    // factor of 2 give 960 by 540 local units.
    rect.SetSizeDelta(display / m_ScaleFactor);

    const Camera* camera = EventCamera();
    // With the pivot in the middle, placing it at half the display puts the lower left corner on
    // the world origin, so world units match pixels.
    if (!camera) return PlaceInWorld(rect, {display / 2.f, 0}, Quaternion(), m_ScaleFactor);

    const Transform& eye = camera->GetTransform();
    // Half the height of the view at the plane. A field of view of 60 degrees at distance 100
    // gives 57.7, so on 1080 pixels one pixel is 115.5 / 1080, about 0.107 world units.
    const float halfHeight = camera->orthographic ? camera->orthographicSize
                                                  : m_PlaneDistance * std::tan(camera->fieldOfView / 2 * kDegToRad);
    PlaceInWorld(rect, eye.Position() + eye.Forward() * m_PlaneDistance, eye.Rotation(),
                 2 * halfHeight / display.y * m_ScaleFactor);
}

void Canvas::Batch() {
    // A hidden canvas returns with m_Dirty still set, so changes made meanwhile are batched once
    // it shows again.
    if (!(m_Dirty || m_Batcher->OrderChanged()) || !IsShown() || !SortsItself()) return;
    // Cleared before building, so that a change reported during the build is kept for the next
    // one.
    m_Dirty = false;
    m_Batcher->Build(*this);
    ++CanvasSystem::Get().counters.batchings;
}

void Canvas::Submit(CanvasQueue& queue) const {
    if (m_Batcher->Batches().empty() || !IsShown() || !SortsItself()) return;
    const Camera* camera = queue.GetCamera();
    const Matrix4& toWorld = GetTransform().LocalToWorld();
    if (GetRenderMode() != RenderMode::WorldSpace) {
        // An overlay has no event camera, so it matches only a queue without one; other
        // screen-space canvases match only their own camera's queue.
        if (camera != EventCamera()) return;
    } else if (!camera || !camera->GetFrustum().Intersects(m_Batcher->LocalBounds().Transformed(toWorld))) {
        return;
    }
    // The own order can be used directly, because a canvas that sorts itself is its own
    // SortingCanvas.
    queue.Add({m_Batcher->Batches(), toWorld, Owner().Layer(), SortingLayerId(), m_SortingOrder,
               RootCanvas().GetTransform().Position()});
}

}  // namespace noxa
