#pragma once

#include <array>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/gfx/shading/material.h"
#include "engine/math/geometry.h"

namespace noxa {

class ET_Terrain;
class ET_TerrainMesh;

/// What both generations of grass build billboards from, and small helpers of the grass and its exporter.
struct ET_Util {
    /// The corners of a billboard, from its left root round to its right root.
    static constexpr std::array<Vector2, 4> BillboardUV0s{{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};
    /// The roots are darker than the tips.
    static constexpr std::array<Color, 4> BillboardColors{
        {{0.627451f, 0.627451f, 0.627451f, 0}, {1, 1, 1, 0}, {1, 1, 1, 0}, {0.627451f, 0.627451f, 0.627451f, 0}}};
    static constexpr std::array<uint32_t, 6> BillboardTriangles{0, 1, 2, 2, 3, 0};
    /// Spreads the rounding of a lowered density evenly over the patches: row x % 8, column z % 8.
    static constexpr std::array<int, 64> DitherTable{1,  49, 13, 61, 4,  52, 16, 64, 33, 17, 45, 29, 36, 20, 48, 32,
                                                     9,  57, 5,  53, 12, 60, 8,  56, 41, 25, 37, 21, 44, 28, 40, 24,
                                                     3,  51, 15, 63, 2,  50, 14, 62, 35, 19, 47, 31, 34, 18, 46, 30,
                                                     11, 59, 7,  55, 10, 58, 6,  54, 43, 27, 39, 23, 42, 26, 38, 22};

    /// Destroys it at the end of the frame if it still exists, and gives none, for the caller's field.
    template <class T>
    static Ref<T> DestoryObject(const Ref<T>& object) {
        if (object) object->Destroy();
        return nullptr;
    }

    /// Gives `value` to `field` unless they are equal, and then tells `changed` the old value and the new.
    template <class T>
    static void SetPropertyValue(T& field, const T& value,
                                 const std::function<void(const T&, const T&)>& changed = {}) {
        if (field == value) return;
        const T old = std::exchange(field, value);
        if (changed) changed(old, field);
    }

    /// A copy of `from`, or else a new material on `shader`, with `mainTexture`.
    static Material& CreateMaterial(const Material* from, Shader* shader, Ref<Texture> mainTexture);
    /// Its footprint on the ground, x and z.
    static Rect BoundsToRect(const Bounds& bounds);
    /// Adds the chunks that name the terrain, found below its parent, or anywhere when it has none.
    static void CollectTerrainMeshes(const ET_Terrain& terrain, std::vector<ET_TerrainMesh*>& chunks);
};

/// Heights that are kept as numbers, as an editor of the terrain keeps them: fractions of `scale.y`, with sample
/// (i, j) at i * resolution + j.
struct FloatHeightmap {
    std::span<const float> heights;
    int resolution = 0;
    Vector3 scale;  ///< The spacings of the samples, and as y the height of a fraction 1.
};

/// The older generation's helpers. Its heightmap sampling and billboards are those of the newer one.
struct TE_Utility {
    static constexpr const std::array<int, 64>& DitherTable = ET_Util::DitherTable;
    /// The grass shader of the older scenes.
    static constexpr std::string_view DefaultBillBoardGrassShaderPath = "Builtin/BillboardGrass";

    static Vector2 Clamp(Vector2 value, Vector2 min, Vector2 max) { return glm::clamp(value, min, max); }
    static Vector2 DIV(Vector2 a, Vector2 b) { return a / b; }
    /// Its second pair divided by `by`.
    static Vector2 ZW_DIV_XY(Vector4 value, Vector2 by) { return Vector2(value.z, value.w) / by; }
    /// Its first pair divided by `by`.
    static Vector2 XY_DIV_XY(Vector4 value, Vector2 by) { return Vector2(value.x, value.y) / by; }
    /// What is left of each after whole multiples of `by`, as a positive number.
    static Vector2 Mod(Vector2 value, float by) { return value - glm::floor(value / by) * by; }
    /// Edges included, also the far ones.
    static bool Contains(const Rect& area, Vector2 point);

    static Rect BoundsToRect(const Bounds& bounds) { return ET_Util::BoundsToRect(bounds); }
    static Material& CreateMaterial(const Material* from, Shader* shader, Ref<Texture> mainTexture) {
        return ET_Util::CreateMaterial(from, shader, std::move(mainTexture));
    }
    template <class T>
    static Ref<T> DestoryObject(const Ref<T>& object) {
        return ET_Util::DestoryObject(object);
    }
    template <class T>
    static void SetPropertyValue(T& field, const T& value,
                                 const std::function<void(const T&, const T&)>& changed = {}) {
        ET_Util::SetPropertyValue(field, value, changed);
    }

    /// Sampled as the exported heightmaps are; indexes outside the map read its edge.
    static float GetHeight(const FloatHeightmap& map, int i, int j);
    static Vector4 GetInterpolatedNormalAndHeight(const FloatHeightmap& map, float x, float y);
    static Vector3 CalculateNormalSobel(const std::array<float, 8>& around, Vector3 scale);
};

}  // namespace noxa
