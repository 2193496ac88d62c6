#include "ui/hud/hud_base.h"

#include "engine/gfx/cameras/camera.h"
#include "engine/gfx/renderers/renderer.h"
#include "engine/gui/canvas/canvas.h"
#include "engine/gui/canvas/canvas_group.h"
#include "ui/hud/hud_controller.h"

namespace noxa {

namespace {

float DepthOf(const Transform& transform, const Transform& eye) {
    return glm::dot(transform.Position() - eye.Position(), eye.Forward());
}

}  // namespace

void HudBase::Describe(TypeBuilder<HudBase>& type) {
    type.Field("SyncPosition", &HudBase::SyncPosition, Stored | Scripted)
        .Field("SyncRotation", &HudBase::SyncRotation, Stored | Scripted)
        .Field("SyncScale", &HudBase::SyncScale, Stored | Scripted)
        .Field("CheckVisible", &HudBase::CheckVisible, Stored | Scripted)
        .Field("m_Canvas", &HudBase::m_Canvas, Stored | Scripted)
        .Field("m_CanvasGroup", &HudBase::m_CanvasGroup, Stored | Scripted)
        .Field("m_BaseScale", &HudBase::m_BaseScale, Stored)
        .Field("Tag", &HudBase::Tag, Scripted)
        .Property("GameCamera", &HudBase::GameCamera, &HudBase::SetGameCamera, Scripted)
        .Method("Bind", &HudBase::Bind, Scripted)
        .Method("SetBindScale", &HudBase::SetBindScale, Scripted)
        .Method("SetBindInfo", &HudBase::SetBindInfo, Scripted)
        .Method("RemoveSelf", &HudBase::RemoveSelf, Scripted);
}

void HudBase::Bind(Ref<Transform> parent, Vector3 localPosition, Quaternion localRotation, Vector3 localScale) {
    if (!parent) return;
    Transform& transform = GetTransform();
    transform.SetParent(parent.Get(), false);
    transform.SetLocalPosition(localPosition);
    transform.SetLocalRotation(localRotation);
    transform.SetLocalScale(localScale);
}

void HudBase::SetBindInfo(Ref<Transform> node, Vector3 offset) {
    // Scripts that lay a crowd out set every marker's again in every frame, mostly to what it was.
    if (node == m_BindNode && offset == m_BindOffset) return;
    m_BindNode = std::move(node);
    m_BindOffset = offset;
    m_PlacedFrom = {};
}

void HudBase::RemoveSelf() {
    if (Controller) Controller->RemoveTagged(this);
}

Camera* HudBase::GameCamera() const {
    return m_GameCamera.Get();
}

void HudBase::SetGameCamera(Ref<Camera> camera) {
    m_PlacedFrom = {};
    if (Assign(m_GameCamera, camera) && m_Canvas) m_Canvas->SetWorldCamera(camera);
}

void HudBase::LateUpdate() {
    if (!m_GameCamera) return;
    // Most markers of a crowd stand still from one frame to the next, in front of a camera that does too.
    if (m_PlacedFrom.ownRevision != 0 && Sources() == m_PlacedFrom) return;
    m_PlacedFrom = {};
    Transform& transform = GetTransform();
    const Transform& eye = m_GameCamera->GetTransform();
    if (m_Steps.position && m_BindNode) transform.SetPosition(m_BindNode->Position() + m_BindOffset);
    if (m_Steps.rotation) {
        // The camera mostly looks the same way from frame to frame.
        const Vector3 forward = eye.Forward();
        if (forward != m_FacedAlong) m_Facing = LookRotation(m_FacedAlong = forward);
        transform.SetRotation(m_Facing);
    }
    const float depth = DepthOf(transform, eye);
    if (m_Steps.scale) KeepSize(depth);
    // Only on a change of side, so that scripts can fade it in between.
    if (m_Steps.visibility && Assign(m_InArea, depth > 0)) SetShown(m_InArea);
    // Showing may have run anything; a marker that is gone or moved on is simply worked out again.
    if (IsAlive() && m_GameCamera) m_PlacedFrom = Sources();
}

HudBase::PlacedFrom HudBase::Sources() {
    const Transform* node = m_Steps.position ? m_BindNode.Get() : nullptr;
    const Transform& eye = m_GameCamera->GetTransform();
    const Transform& own = GetTransform();
    // Read after working them out, as a placement that is out of date has no revision.
    if (node) node->LocalToWorld();
    eye.LocalToWorld();
    own.LocalToWorld();
    return {node, &eye, node ? node->PlacementRevision() : 0, eye.PlacementRevision(), own.PlacementRevision()};
}

void HudBase::KeepSize(float depth) {
    const Transform* parent = GetTransform().Parent();
    const float parentScale = parent ? parent->LossyScale().x : 0;
    if (parentScale != 0) GetTransform().SetLocalScale(Vector3(m_BaseScale * std::max(depth, 0.0001f) / parentScale));
}

void HudBase::SetShown(bool shown) {
    if (m_CanvasGroup) m_CanvasGroup->SetAlpha(shown ? 1 : 0);
    SwitchRenderers(shown);
}

void HudBase::SwitchRenderers(bool on) {
    if (on) {
        for (const Ref<Renderer>& renderer : m_SwitchedOff) {
            if (renderer) renderer->SetEnabled(true);
        }
        m_SwitchedOff.clear();
        return;
    }
    // Inactive ones too, since the scripts may show a part of the marker while it is being set up.
    for (Renderer* renderer : Owner().GetComponentsInChildren<Renderer>(Inactive::Include)) {
        if (!renderer->Enabled()) continue;
        renderer->SetEnabled(false);
        m_SwitchedOff.emplace_back(renderer);
    }
}

void HudAdjust::Describe(TypeBuilder<HudAdjust>& type) {
    type.Field("adjustNode", &HudAdjust::adjustNode, Stored).Field("baseScale", &HudAdjust::baseScale, Stored);
}

void HudAdjust::LateUpdate() {
    constexpr float kNearest = 5, kFarthest = 30, kLargestAt = 10;
    const Camera* camera = Camera::Main();
    if (!camera || !adjustNode) return;
    const float depth = DepthOf(GetTransform(), camera->GetTransform());
    // On either limit it stays as it is.
    if (depth != kNearest && depth != kFarthest) adjustNode->Owner().SetActive(depth > kNearest && depth < kFarthest);
    if (!adjustNode || !adjustNode->Owner().ActiveSelf()) return;
    adjustNode->SetForward(camera->GetTransform().Forward());
    adjustNode->SetLocalScale(baseScale * std::min(depth, kLargestAt));
}

}  // namespace noxa
