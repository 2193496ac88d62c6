/*
 * Implements damping, rotations and matrices on top of glm, in the engine's own conventions.
 * Degenerate input is mostly caught through Normalized, which returns an exact zero for tiny
 * vectors; the callers here test for that zero and choose a fallback. Rotations built from
 * directions all end in AngleAxis or an orthonormal basis.
 */
#include "engine/math/vector.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_access.hpp>

namespace noxa {
namespace {

Vector3 AnyPerpendicular(Vector3 direction) {
    // Crossing with a nearly parallel vector would give almost zero, so steep directions use
    // forward instead of up.
    return Normalized(glm::cross(std::abs(direction.y) < 0.99f ? kUp : kForward, direction));
}

/// The axis that turns one unit direction into another, also when they are opposite.
Vector3 TurningAxis(Vector3 from, Vector3 to) {
    // Parallel and opposite directions both give a zero cross product. For opposite ones any
    // perpendicular serves; for equal ones the angle is 0 and the axis does not matter.
    const Vector3 axis = Normalized(glm::cross(from, to));
    return axis == Vector3(0) ? AnyPerpendicular(from) : axis;
}

}  // namespace

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                   float maxSpeed) {
    // Keeps the division below finite when the time is 0.
    smoothTime = std::max(smoothTime, 1e-4f);
    const float omega = 2 / smoothTime;
    const float decay = std::exp(-omega * deltaTime);
    // Limiting the distance that the spring feels is what limits the speed.
    const Vector3 offset = ClampLength(current - target, maxSpeed * smoothTime);
    // This is the exact solution of the spring over the time step, not an approximation by small
    // steps, so long frames do not make it unstable.
    const Vector3 push = (velocity + omega * offset) * deltaTime;
    velocity = (velocity - omega * push) * decay;
    const Vector3 next = current - offset + (offset + push) * decay;
    // Positive once next has passed the target: from 0 towards 10, a next of 11 gives 10 * 1.
    if (glm::dot(target - current, next - target) <= 0) return next;
    velocity = {};  // It would overshoot.
    return target;
}

Vector3 RotateTowards(Vector3 from, Vector3 to, float maxRadians, float maxLengthStep) {
    const Vector3 start = Normalized(from);
    const Vector3 end = Normalized(to);
    // A zero vector has no direction to turn, so it moves in a straight line.
    if (start == Vector3(0) || end == Vector3(0)) return MoveTowards(from, to, maxLengthStep);
    const float degrees = maxRadians * kRadToDeg;
    const Vector3 direction = degrees >= Angle(start, end) ? end : AngleAxis(degrees, TurningAxis(start, end)) * start;
    return direction * MoveTowards(glm::length(from), glm::length(to), maxLengthStep);
}

Quaternion AngleAxis(float degrees, Vector3 axis) {
    axis = Normalized(axis);
    return axis == Vector3(0) ? Quaternion() : glm::angleAxis(degrees * kDegToRad, axis);
}

Quaternion FromEuler(Vector3 degrees) {
    const Vector3 radians = degrees * kDegToRad;
    return glm::angleAxis(radians.y, kUp) * glm::angleAxis(radians.x, kRight) * glm::angleAxis(radians.z, kForward);
}

Vector3 ToEuler(Quaternion rotation) {
    // Doubles, because the arcsine magnifies rounding errors near a pitch of 90 degrees.
    const glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(rotation)));
    // Rounding can push the sine just past 1, where the arcsine is not a number.
    const double sinPitch = Clamp(-m[2][1], -1, 1);
    glm::dvec3 radians(std::asin(sinPitch), std::atan2(m[2][0], m[2][2]), std::atan2(m[0][1], m[1][1]));
    if (std::abs(sinPitch) > 1 - 1e-10) {
        // Straight up or down, yaw and roll are one turn: it is reported as yaw.
        radians = {std::copysign(std::numbers::pi / 2, sinPitch), std::atan2(-m[0][2], m[0][0]), 0};
    }
    Vector3 degrees(glm::degrees(radians));
    // So -90 is reported as 270, but -0.0005 as 0.
    for (int axis = 0; axis < 3; ++axis) {
        // A rounding error just below zero must not read as 360.
        degrees[axis] = degrees[axis] < -1e-3f ? degrees[axis] + 360 : std::max(0.f, degrees[axis]);
    }
    return degrees;
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 z = Normalized(forward);
    if (z == Vector3(0)) return {};
    const Vector3 x = Normalized(glm::cross(up, z));
    // Looking along up leaves the roll undefined, so the shortest turn from forward decides it.
    if (x == Vector3(0)) return FromToRotation(kForward, z);
    // The y axis is rebuilt from the other two, so up need not be perpendicular to forward.
    return glm::quat_cast(glm::mat3(x, glm::cross(z, x), z));
}

Quaternion FromToRotation(Vector3 from, Vector3 to) {
    return AngleAxis(Angle(from, to), TurningAxis(Normalized(from), Normalized(to)));
}

bool Approximately(Quaternion a, Quaternion b) {
    // A quaternion and its negative are the same rotation, hence the absolute value. The threshold
    // accepts turns of up to about 0.16 degrees.
    return std::abs(glm::dot(a, b)) > 0.999999f;
}

float Angle(Quaternion a, Quaternion b) {
    // Near-equal rotations return early, which also keeps rounding from handing acos a value above
    // 1.
    return Approximately(a, b) ? 0 : 2 * std::acos(std::abs(glm::dot(a, b))) * kRadToDeg;
}

Quaternion Slerp(Quaternion from, Quaternion to, float t) {
    return glm::normalize(glm::slerp(from, to, Clamp01(t)));
}

Quaternion Lerp(const Quaternion& from, const Quaternion& to, float t) {
    t = Clamp01(t);
    // A negative dot product means the long way round; negating the second weight takes the short
    // one. The blend is shorter than 1 until normalized.
    return glm::normalize(from * (1 - t) + to * (glm::dot(from, to) < 0 ? -t : t));
}

Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    // With 90 degrees to go and 30 allowed, t is 1/3. A larger allowance is clamped by Slerp, so
    // it stops at the target.
    return angle == 0 ? to : Slerp(from, to, maxDegrees / angle);
}

Matrix4 Trs(Vector3 position, Quaternion rotation, Vector3 scale) {
    // Scaling the columns of the rotation applies the scale before it, along the object's own
    // axes.
    const glm::mat3 axes = glm::mat3_cast(rotation);
    return {Vector4(axes[0] * scale.x, 0), Vector4(axes[1] * scale.y, 0), Vector4(axes[2] * scale.z, 0),
            Vector4(position, 1)};
}

Vector3 ProjectPoint(const Matrix4& matrix, Vector3 point) {
    const Vector4 projected = matrix * Vector4(point, 1);
    // With w at 0 the point has no finite image.
    return projected.w == 0 ? Vector3(0) : Vector3(projected) / projected.w;
}

Matrix4 Perspective(float verticalDegrees, float aspect, float nearDistance, float farDistance) {
    const float top = nearDistance * std::tan(verticalDegrees * kDegToRad / 2);
    return glm::frustumRH_NO(-top * aspect, top * aspect, -top, top, nearDistance, farDistance);
}

Matrix4 Orthographic(float left, float right, float bottom, float top, float nearDistance, float farDistance) {
    return glm::orthoRH_NO(left, right, bottom, top, nearDistance, farDistance);
}

Matrix4 Oblique(Matrix4 projection, Vector4 clipPlane) {
    // The corner of the view volume on the far side of the clip plane, taken back to view space.
    const Vector4 farCorner = glm::inverse(projection) * Vector4(glm::sign(Vector2(clipPlane)), 1, 1);
    // The near plane is row 2 plus row 3, so this makes it the scaled clip plane. The factor makes
    // the first term 2 at the far corner, where w is 1, so its depth stays at 2 - 1 = 1.
    return glm::row(projection, 2, clipPlane * (2 / glm::dot(clipPlane, farCorner)) - glm::row(projection, 3));
}

}  // namespace noxa
