/*
 * Drives the mount from Update in one of two modes, a curve flight or a straight move, with the
 * curve taking precedence. Turning is a job of its own: TurnTowards either snaps the ride root or
 * sets up m_Turn, and AdvanceTurn plays that out on frames without a curve or an arrival.
 * SetTargetPoint drops a running curve, while FlyCurve drops a straight move, so neither resumes
 * after the other.
 */
#include "world/actors/ride_fly_agent.h"

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "world/actors/level_heading.h"

namespace noxa {
namespace {

constexpr float kIgnoredTurn = 5;
constexpr float kSnappedTurn = 10;
constexpr float kLeastSqrDistanceToTurn = 0.1f;

}  // namespace

// The weights add up to 1: at t = 0.5 they are 1, 4, 6, 4 and 1 sixteenths, so the middle point
// pulls most.
Vector3 BezierSample::Sample4(float t) const {
    const float s = 1 - t;
    return s * s * s * s * p[0] + 4 * s * s * s * t * p[1] + 6 * s * s * t * t * p[2] + 4 * s * t * t * t * p[3] +
           t * t * t * t * p[4];
}

void RideFlyAgent::Describe(TypeBuilder<RideFlyAgent>& type) {
    type.StaticField("stopDistance", &stopDistance, Scripted)
        .StaticField("maxAngle", &maxAngle, Scripted)
        .StaticField("rotateSpeed", &rotateSpeed, Scripted)
        .Field("rideAnimator", &RideFlyAgent::rideAnimator, Stored | Scripted)
        .Field("speed", &RideFlyAgent::speed, Stored | Scripted)
        .Field("ending", &RideFlyAgent::ending, Scripted)
        .Property("targetPoint", &RideFlyAgent::TargetPoint, &RideFlyAgent::SetTargetPoint, Scripted)
        .Method("SetRideRoot", &RideFlyAgent::SetRideRoot, Scripted)
        .Method("StartBezierLineFly", &RideFlyAgent::StartBezierLineFly, Scripted)
        .Method("Stop", &RideFlyAgent::Stop, Scripted)
        .Method("Reset", &RideFlyAgent::Reset, Scripted)
        .Method("IsMoving", &RideFlyAgent::IsMoving, Scripted);
}

void RideFlyAgent::SetTargetPoint(Vector3 point) {
    m_TargetPoint = point;
    m_Flight.reset();
    const Vector3 way = point - GetTransform().Position();
    m_Moving = glm::length(way) > stopDistance;
    ending = !m_Moving;
    // The threshold is a squared distance, so moves shorter than about 0.32 go ahead without a
    // turn.
    if (m_Moving && SqrLength(way) > kLeastSqrDistanceToTurn) TurnTowards(way);
}

void RideFlyAgent::StartBezierLineFly(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, Vector3 p4, float time) {
    m_Flight = Flight{{{p0, p1, p2, p3, p4}}, Time::Unscaled(), time};
}

void RideFlyAgent::Stop() {
    if (std::exchange(m_Moving, false)) Reset();
    m_Flight.reset();
}

void RideFlyAgent::Update() {
    AnimateMoving(IsMoving());
    if (m_Flight) return FlyCurve();
    if (m_Moving && MoveStraight()) return Stop();
    AdvanceTurn();
}

void RideFlyAgent::FlyCurve() {
    m_Moving = false;
    Transform& mount = GetTransform();
    const float flown = Time::Unscaled() - m_Flight->start;
    // A duration of zero or less skips the division and goes straight to the last point.
    if (m_Flight->seconds > 0 && flown <= m_Flight->seconds) {
        const Vector3 point = m_Flight->curve.Sample4(flown / m_Flight->seconds);
        mount.LookAt(point);
        return mount.SetPosition(point);
    }
    mount.SetPosition(m_Flight->curve.p.back());
    mount.SetRotation(LevelHeading(mount.Forward()));
    m_Flight.reset();
}

bool RideFlyAgent::MoveStraight() {
    const Vector3 position = MoveTowards(GetTransform().Position(), m_TargetPoint, speed * Time::Delta());
    GetTransform().SetPosition(position);
    return position == m_TargetPoint;
}

void RideFlyAgent::TurnTowards(Vector3 direction) {
    if (!m_RideRoot) return;
    const Quaternion heading = LevelHeading(direction), present = m_RideRoot->Rotation();
    // Compared with the goal of the latest turn, not the present rotation, so asking again for
    // nearly the same heading does not restart the turn.
    if (Angle(heading, m_Heading) < kIgnoredTurn) return;

    if (const float angle = Angle(heading, present); angle < kSnappedTurn) {
        m_RideRoot->SetRotation(heading);
        m_Turn.reset();
    } else {
        m_Heading = heading;
        // The time follows from the angle: 75 degrees at 150 a second take half a second.
        m_Turn = Turn{present, Time::Now(), angle / rotateSpeed};
    }
}

void RideFlyAgent::AdvanceTurn() {
    if (!m_Turn || !m_RideRoot) return;
    if (const float turned = Time::Now() - m_Turn->start; turned < m_Turn->seconds) {
        return m_RideRoot->SetRotation(Slerp(m_Turn->from, m_Heading, turned / m_Turn->seconds));
    }
    m_RideRoot->SetRotation(m_Heading);
    m_Turn.reset();
}

void RideFlyAgent::AnimateMoving(bool moving) {
    // rideAnimator is tested first: without one the remembered flag stays as it was, and an
    // animator set later still gets the change.
    if (rideAnimator && std::exchange(m_AnimatedAsMoving, moving) != moving) rideAnimator->SetBool("moving", moving);
}

}  // namespace noxa
