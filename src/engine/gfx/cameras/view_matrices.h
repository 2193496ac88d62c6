#pragma once

#include "engine/math/vector.h"

namespace noxa {

/// From the world to the space of an eye whose z axis is turned by `rotation`; that space looks down -z.
inline Matrix4 ViewFrom(Vector3 position, Quaternion rotation) {
    const Quaternion back = glm::conjugate(rotation);
    return Trs({}, {}, {1, 1, -1}) * Trs(back * -position, back, Vector3(1));
}

/// The projection of a camera or a projector.
template <class Lens>
Matrix4 ProjectionOf(const Lens& lens, float aspect) {
    if (!lens.orthographic) return Perspective(lens.fieldOfView, aspect, lens.nearClipPlane, lens.farClipPlane);
    const float up = lens.orthographicSize, right = up * aspect;
    return Orthographic(-right, right, -up, up, lens.nearClipPlane, lens.farClipPlane);
}

/// From clip space to texture coordinates and a depth of 0 to 1.
inline Matrix4 ClipToTexture() {
    return Trs(Vector3(0.5f), {}, Vector3(0.5f));
}

}  // namespace noxa
