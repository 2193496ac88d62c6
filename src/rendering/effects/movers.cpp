/*
 * Four independent movers that do their work in `Update`: a timed throw, an orbit around the
 * parent, a turn towards a point and a shift of panels by depth. The throw does nothing until
 * `DoStart` has set its clock. The panel shift relies on `Start` having recorded where the panels
 * began, since each frame places them from there and not from where they are.
 */
#include "rendering/effects/movers.h"

#include "engine/core/time.h"
#include "engine/gfx/cameras/camera.h"
#include "engine/gfx/device/screen.h"
#include "engine/gfx/renderers/renderer.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"

namespace noxa {

void GravitySimulation::Describe(TypeBuilder<GravitySimulation>& type) {
    type.Field("A", &GravitySimulation::A, Stored)
.Field("B", &GravitySimulation::B, Stored)
.Field("C", &GravitySimulation::C, Stored)
        .Method("SetABC", &GravitySimulation::SetABC, ByName)
        .Method("DoStart", &GravitySimulation::DoStart, ByName);
}

void GravitySimulation::SetABC(float a, float b, float c) {
    A = a;
    B = b;
    C = c;
}

// Calling it again during a throw starts the clock anew with the new duration.
void GravitySimulation::DoStart(float time) {
    m_StartTime = Time::Now();
    m_LifeTime = time;
}

void GravitySimulation::Update() {
    if (!m_StartTime) return;
    const float t = Time::Now() - *m_StartTime;
    const Vector3 position = GetTransform().LocalPosition();
    // Only the height is set, so x and z can be moved by others meanwhile. With the default A, B
    // and C, the height after 0.5 s is -1.8 + 6 + 0 = 4.2.
    GetTransform().SetLocalPosition(t < m_LifeTime ? Vector3(position.x, C + A * t * t + B * t, position.z) : Vector3());
    if (t >= m_LifeTime) Destroy();
}

void ModelAroundComponent::Describe(TypeBuilder<ModelAroundComponent>& type) {
    using M = ModelAroundComponent;
    type.Field("_delay", &M::_delay, Stored | Scripted)
.Field("_rotateAxis", &M::_rotateAxis, Stored | Scripted)
.Field("_rotateSpeed", &M::_rotateSpeed, Stored | Scripted)
.Field("_rotateAngel", &M::_rotateAngel, Stored | Scripted)
.Field("_radius", &M::_radius, Stored | Scripted)
.Field("_isEllipseRadius", &M::_isEllipseRadius, Stored | Scripted)
.Field("_ellipseRadius", &M::_ellipseRadius, Stored | Scripted)
.Field("_realRadius", &M::_realRadius, Stored | Scripted)
        .Field("_dir", &M::_dir, Stored);
}

void ModelAroundComponent::Start() {
    m_Render = Owner().GetComponent<Renderer>();
}

void ModelAroundComponent::Update() {
    constexpr float kManyTurns = 3'600'000;
    // Equality still waits, so even a delay of 0 hides the renderer for the first update.
    if (m_Wait <= _delay) {
        m_Wait += Time::Delta();
        if (m_Render) m_Render->SetEnabled(false);
        return;
    }
    Transform& own = GetTransform();
    if (!own.Parent()) return;
    if (m_Render) m_Render->SetEnabled(true);

    const float angle = _rotateSpeed * Time::Delta();
    _realRadius = _radius;
    _rotateAngel += angle;
    // Takes off 10,000 whole turns of 360 degrees, which leaves the direction the same and keeps
    // the float small enough to add fine steps to.
    if (_rotateAngel > kManyTurns) _rotateAngel -= kManyTurns;
    _rotateAxis = Normalized(_rotateAxis);

    const Vector3 position = own.LocalPosition();
    // Removes the part of the position that lies along the axis, which needs the axis at unit
    // length. With axis (0, 1, 0), the position (3, 5, 4) becomes (3, 0, 4) and then the direction
    // (0.6, 0, 0.8).
    const Vector3 outwards = Normalized(position - _rotateAxis * glm::dot(position, _rotateAxis));
    // Covers a share of the remaining way equal to the frame's time, 2% in a frame of 0.02 s. The
    // target has no part along the axis, so that offset fades as well.
    own.SetLocalPosition(Lerp(position, outwards * _realRadius, Time::Delta()));
    own.RotateAround(own.Parent()->Position(), _rotateAxis, angle);
}

void AlwaysLookAt::Describe(TypeBuilder<AlwaysLookAt>& type) {
    type.Field("target", &AlwaysLookAt::target, Stored | Scripted);
}

void AlwaysLookAt::Update() {
    GetTransform().LookAt(target);
}

void VRSimulation::Describe(TypeBuilder<VRSimulation>& type) {
    type.Field("moveSpeed", &VRSimulation::moveSpeed, Stored)
.Field("rotationLimit", &VRSimulation::rotationLimit, Stored)
.Field("allPanels", &VRSimulation::allPanels, Stored)
.Field("limitedDelta", &VRSimulation::limitedDelta, Stored);
}

void VRSimulation::Start() {
    float deepest = 0;
    for (const auto& panel : allPanels) {
        // A missing panel gets an entry too, so that the indices keep matching those of
        // `allPanels`.
        m_PanelPositions.emplace_back(panel ? panel->Position() : GetTransform().Position(), 0);
        deepest = std::max(deepest, std::abs(m_PanelPositions.back().z - GetTransform().Position().z));
    }
    const auto* camera = Owner().GetComponent<Camera>();
    for (Vector4& position : m_PanelPositions) {
        // If all panels lie level with this object, the factor is 0 and none of them moves; this
        // also avoids dividing by zero.
        const float depth = deepest > 0 ? position.z / deepest : 0;
        position.w = camera && camera->orthographic ? depth : depth * depth;
    }
}

void VRSimulation::OnEnable() {
    if (Gyroscope::IsSupported()) Gyroscope::SetEnabled(true);
}

void VRSimulation::OnDisable() {
    Gyroscope::SetEnabled(false);
}

Vector2 VRSimulation::ReadMovement() {
    // A drag over the whole screen height counts as 180. On a screen 1080 pixels high, 30 pixels
    // make 5, which is the default limit.
    const float perPixel = 180.f / static_cast<float>(Screen::Height());
    if (Gyroscope::Enabled()) return {-Gyroscope::RotationRate().y, Gyroscope::RotationRate().x};
    if (Input::TouchCount() > 0) return Input::GetTouch(0).deltaPosition * perPixel;
    if (!Input::GetMouseButton(0)) {
        // Forgetting the position makes the next press begin with no movement, instead of a jump
        // from where the last one ended.
        m_LastMousePosition.reset();
        return {};
    }
    const Vector2 now = Input::MousePosition();
    return (std::exchange(m_LastMousePosition, now).value_or(now) - now) * perPixel;
}

void VRSimulation::Update() {
    limitedDelta += Vector3(ReadMovement(), 0);
    limitedDelta.x = Clamp(limitedDelta.x, rotationLimit.x, rotationLimit.y);
    limitedDelta.y = Clamp(limitedDelta.y, rotationLimit.z, rotationLimit.w);
    // `allPanels` is public and may have changed its length since `Start`.
    for (size_t i = 0; i < std::min(allPanels.size(), m_PanelPositions.size()); ++i) {
        const Vector4 start = m_PanelPositions[i];
        // Counted from the start position, so rounding does not build up. By default, an offset of
        // 5 moves a panel of factor 1 by 5 * 0.01 = 0.05.
        if (allPanels[i]) allPanels[i]->SetPosition(Vector3(start) + limitedDelta * moveSpeed * start.w);
    }
}

}  // namespace noxa
