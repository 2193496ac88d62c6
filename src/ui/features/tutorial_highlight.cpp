/*
 * Guides the player to one control by shrinking a round hole in a dark cover onto it, while
 * pointers pass through the cover only over that control. Scripts name the target and its panel,
 * then start the guide. Starting it works out the hole's centre, its widest radius and its final
 * radius in the panel's units, and the updates bring the radius down step by step. The cover's
 * filter component is required: without it the guide does not start, and the scripts are told that
 * it has ended.
 */
#include "ui/features/tutorial_highlight.h"

#include "engine/core/time.h"
#include "engine/gfx/cameras/camera.h"
#include "engine/gfx/shading/material.h"
#include "engine/gui/graphics/image.h"
#include "engine/gui/rect_mapping.h"
#include "framework/util/util.h"

namespace noxa {

void EventPenetrate::Describe(TypeBuilder<EventPenetrate>& type) {
    type.Field("targetRect", &EventPenetrate::targetRect, Stored);
}

bool EventPenetrate::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) {
    // A false result means that the cover is not hit, so the pointer reaches what lies beneath.
    // Without a target the cover catches every pointer.
    return !targetRect || !RectMapping::ContainsScreenPoint(*targetRect, screenPoint, eventCamera);
}

void CircleShaderController::Describe(TypeBuilder<CircleShaderController>& type) {
    using C = CircleShaderController;
    type.Field("ObjNode", &C::ObjNode, Stored | Scripted)
        .Field("ev", &C::ev, Stored | Scripted)
        .Field("TargetRect", &C::TargetRect, Stored | Scripted)
        .Field("_shrinkTime", &C::_shrinkTime, Stored | Scripted)
        .Method("SetGuideNode", &C::SetGuideNode, Scripted)
        .Method("PlayGuide", &C::PlayGuide, Scripted)
        .Method("StopGuide", &C::StopGuide, Scripted)
        .Method("SetTargetPosition", &C::SetTargetPosition, Scripted);
}

void CircleShaderController::OnCreate() {
    // The filter and the node are taken from the object itself, replacing whatever was stored in
    // the fields.
    ev = Owner().GetComponent<EventPenetrate>();
    ObjNode = Owner();
    Owner().SetActive(false);
    if (const auto* image = Owner().GetComponent<Image>()) m_Material = image->GetMaterial();
    if (HasMaterial()) SetRadius(0);
}

void CircleShaderController::SetGuideNode(Ref<RectTransform> targetRect, std::optional<std::string> parentName) {
    if (targetRect) TargetRect = std::move(targetRect);
    if (parentName) m_ParentName = std::move(parentName);
}

void CircleShaderController::PlayGuide(bool isNeedStop) {
    // The target is tested first, so a call without one does not report the guide's end to the
    // scripts.
    if (!TargetRect || !HasFilter()) return;
    if (ObjNode) ObjNode->SetActive(true);
    SetTargetPosition();
    m_NeedPlay = true;
    m_NeedCloseBlack = isNeedStop;
}

void CircleShaderController::StopGuide() {
    SetRadius(0);
    m_NeedPlay = false;
    // The target is dropped here, so `PlayGuide` does nothing until a new one is set.
    TargetRect = nullptr;
    if (ObjNode) ObjNode->SetActive(false);
}

void CircleShaderController::SetTargetPosition() {
    if (!HasFilter() || !TargetRect) return;
    ev->targetRect = TargetRect;
    const std::string canvasName = Format("Canvas_{0}Panel", m_ParentName.value_or("Main"));
    const SceneObject* panel = SceneObject::Find(canvasName);
    const RectTransform* canvas = panel ? RectTransform::Of(&panel->GetTransform()) : nullptr;
    if (!canvas) {
        Log::Error("The highlight cannot find the panel {0}", canvasName);
        Util::CallMethodCacheFunc("NoxaDebug.Log", "panel is nil, name:%s", m_ParentName);
        return;
    }

    const auto inCanvas = [&](Vector3 point) {
        return RectMapping::ScreenPointToLocal(*canvas, Vector2(point), panel->GetComponent<Camera>())
            .value_or(Vector2());
    };
    const auto corners = TargetRect->WorldCorners();
    const Vector2 center = inCanvas({(corners[0].x + corners[3].x) / 2, (corners[0].y + corners[1].y) / 2, 0});
    // Corners 0 and 2 lie opposite each other, so this is half the diagonal and the circle
    // encloses the whole control: one of 60 by 80 gets a radius of 50.
    m_Radius = glm::distance(inCanvas(corners[0]), inCanvas(corners[2])) / 2;
    // The hole starts wide enough to reach the panel's farthest corner. For a centre in the middle
    // of an 800 by 600 panel that is 500. A current radius that is already larger is kept.
    for (const Vector3& corner : canvas->WorldCorners()) {
        m_CurrentRadius = std::max(m_CurrentRadius, glm::distance(center, inCanvas(corner)));
    }
    if (HasMaterial()) m_Material->SetVector("_Center", {center, 0, 0});
    SetRadius(m_CurrentRadius);
}

void CircleShaderController::Update() {
    constexpr float kSmallestStep = 0.5f;
    if (!m_NeedPlay) return;
    // The velocity is carried from frame to frame, as the damping needs it. A step of at most 0.5
    // counts as arrival: the guide then either ends or leaves the hole at the radius drawn last.
    const float next = SmoothDamp(m_CurrentRadius, m_Radius, m_ShrinkVelocity, _shrinkTime, Time::Delta());
    if (std::abs(m_CurrentRadius - next) > kSmallestStep) {
        SetRadius(m_CurrentRadius = next);
    } else if (m_NeedCloseBlack) {
        StopGuide();
    }
}

bool CircleShaderController::HasFilter() const {
    if (ev) return true;
    Util::CallMethodCacheFunc("NewerGuideManager.OnGuideEnd");
    return false;
}

bool CircleShaderController::HasMaterial() const {
    if (m_Material) return true;
    Util::CallMethodCacheFunc("NoxaDebug.Log", "_material is nil, name:%s", m_ParentName);
    return false;
}

void CircleShaderController::SetRadius(float radius) {
    // A missing material is passed over silently here, where `HasMaterial` would log it at each
    // step.
    if (m_Material) m_Material->SetFloat("_Slider", radius);
}

}  // namespace noxa
