#pragma once

#include <array>

#include "engine/math/vector.h"

namespace noxa::height_sampling {

/// The height on the cell from (0, 0) to (1, 1) at `t`, whose triangles are split from (0, 0) to (1, 1) as the
/// chunk meshes are. A point on the diagonal takes the second triangle.
inline float OnTriangle(float h00, float h10, float h01, float h11, Vector2 t) {
    return t.x > t.y ? h00 + t.x * (h10 - h00) + t.y * (h11 - h10) : h00 + t.x * (h11 - h01) + t.y * (h01 - h00);
}

/// Small enough for a neighbour's index to fit an int.
inline int CellOf(float coordinate) {
    return Clamp(TruncateToInt(coordinate), -(1 << 30), 1 << 30);
}

/// From the eight heights around a sample, in the order of their numbers; `spacing` is that of the samples along x
/// and z.
inline Vector3 SobelNormal(const std::array<float, 8>& h, Vector2 spacing) {
    const float alongX = (h[5] + 2 * h[6] + h[7]) - (h[0] + 2 * h[1] + h[2]);
    const float alongZ = (h[2] + 2 * h[4] + h[7]) - (h[0] + 2 * h[3] + h[5]);
    return Normalized(Vector3(-alongX / spacing.x, 8, -alongZ / spacing.y));
}

/// `heightAt(i, j)` gives a sample's height, clamping its indexes into the map. The point is given in samples.
template <class HeightAt>
float Interpolated(const HeightAt& heightAt, float fx, float fy) {
    const int i = CellOf(fx), j = CellOf(fy);
    return OnTriangle(heightAt(i, j), heightAt(i + 1, j), heightAt(i, j + 1), heightAt(i + 1, j + 1), {fx - i, fy - j});
}

/// The unit normal and, as w, the height, at a point of a map that spans 0 to 1.
template <class HeightAt>
Vector4 NormalAndHeight(const HeightAt& heightAt, int resolution, Vector2 spacing, float x, float y) {
    const auto normalAt = [&](int i, int j) {
        return SobelNormal({heightAt(i - 1, j - 1), heightAt(i - 1, j), heightAt(i - 1, j + 1), heightAt(i, j - 1),
                            heightAt(i, j + 1), heightAt(i + 1, j - 1), heightAt(i + 1, j), heightAt(i + 1, j + 1)},
                           spacing);
    };
    const Vector2 at = Vector2(x, y) * (resolution - 1.f);
    const int i = CellOf(at.x), j = CellOf(at.y);
    // Lerp clamps: beyond the edges the normal is the edge's, while the height goes on along the triangle.
    const Vector3 near = Lerp(normalAt(i, j), normalAt(i + 1, j), at.x - i);
    const Vector3 far = Lerp(normalAt(i, j + 1), normalAt(i + 1, j + 1), at.x - i);
    return {Normalized(Lerp(near, far, at.y - j)), Interpolated(heightAt, at.x, at.y)};
}

}  // namespace noxa::height_sampling
