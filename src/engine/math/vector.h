#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/math/scalar.h"

// Space is left-handed: x right, y up, z forward. Angles are degrees. Vectors start as zero, rotations and matrices
// as the identity. `==` is exact; `Approximately` is the test that scripts get.
namespace noxa {

template <class T>
class TypeBuilder;

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
/// Its constructor takes (w, x, y, z); content and scripts give (x, y, z, w).
using Quaternion = glm::quat;
/// Acts on column vectors, and is indexed `[column][row]`.
using Matrix4 = glm::mat4;

void Describe(TypeBuilder<Vector2>& type);
void Describe(TypeBuilder<Vector3>& type);
void Describe(TypeBuilder<Vector4>& type);
void Describe(TypeBuilder<Quaternion>& type);
void Describe(TypeBuilder<Matrix4>& type);

inline constexpr Vector3 kRight{1, 0, 0};
inline constexpr Vector3 kUp{0, 1, 0};
inline constexpr Vector3 kForward{0, 0, 1};

template <int N>
using VectorOf = glm::vec<N, float>;

template <int N>
float SqrLength(const VectorOf<N>& v) {
    return glm::dot(v, v);
}
/// Zero for a vector of length 1e-5 or less.
template <int N>
VectorOf<N> Normalized(const VectorOf<N>& v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : VectorOf<N>(0);
}
template <int N>
bool Approximately(const VectorOf<N>& a, const VectorOf<N>& b) {
    return SqrLength(a - b) < 1e-10f;
}
template <int N>
VectorOf<N> MoveTowards(const VectorOf<N>& from, const VectorOf<N>& to, float maxStep) {
    const float distance = glm::distance(from, to);
    return distance == 0 || distance <= maxStep ? to : from + (to - from) * (maxStep / distance);
}
template <int N>
VectorOf<N> ClampLength(const VectorOf<N>& v, float maxLength) {
    return SqrLength(v) > maxLength * maxLength ? Normalized(v) * maxLength : v;
}
/// The unsigned angle between two directions; 0 if either is zero.
template <int N>
float Angle(const VectorOf<N>& a, const VectorOf<N>& b) {
    const float lengths = std::sqrt(SqrLength(a) * SqrLength(b));
    return lengths < 1e-15f ? 0 : std::acos(Clamp(glm::dot(a, b) / lengths, -1, 1)) * kRadToDeg;
}
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                   float maxSpeed = kInfinity);
/// Turns a direction by at most `maxRadians`, and changes its length by at most `maxLengthStep`.
Vector3 RotateTowards(Vector3 from, Vector3 to, float maxRadians, float maxLengthStep);

/// Turns about z, then x, then y. A positive x looks down.
Quaternion FromEuler(Vector3 degrees);
/// Each angle in 0 to 360.
Vector3 ToEuler(Quaternion rotation);
Quaternion AngleAxis(float degrees, Vector3 axis);
/// The rotation that points z along `forward`; the identity for a zero vector.
Quaternion LookRotation(Vector3 forward, Vector3 up = kUp);
Quaternion FromToRotation(Vector3 from, Vector3 to);
float Angle(Quaternion a, Quaternion b);
bool Approximately(Quaternion a, Quaternion b);
/// Both take the short way, and clamp `t`.
Quaternion Slerp(Quaternion from, Quaternion to, float t);
Quaternion Lerp(const Quaternion& from, const Quaternion& to, float t);
Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);

/// Scales, then rotates, then translates.
Matrix4 Trs(Vector3 position, Quaternion rotation, Vector3 scale);
inline Vector3 TransformPoint(const Matrix4& affine, Vector3 point) {
    return Vector3(affine * Vector4(point, 1));
}
inline Vector3 TransformVector(const Matrix4& matrix, Vector3 vector) {
    return Vector3(matrix * Vector4(vector, 0));
}
/// With the division by w.
Vector3 ProjectPoint(const Matrix4& matrix, Vector3 point);

/// Projections of a view that looks down -z, onto depths of -1 to 1.
Matrix4 Perspective(float verticalDegrees, float aspect, float nearDistance, float farDistance);
Matrix4 Orthographic(float left, float right, float bottom, float top, float nearDistance, float farDistance);
/// Replaces a projection's near plane with a plane given in view space.
Matrix4 Oblique(Matrix4 projection, Vector4 clipPlane);

}  // namespace noxa
