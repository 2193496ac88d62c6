/*
 * Copies materials, finds a terrain's chunks and samples heights held as floats. The interpolated
 * lookup passes GetHeight to height_sampling as its sampler, so the heights read that way are
 * clamped to the map's edge and multiplied by scale.y. Nothing here keeps state: found chunks go
 * into the caller's vector.
 */
#include "world/terrain/terrain_util.h"

#include "world/terrain/height_sampling.h"
#include "world/terrain/terrain.h"

namespace noxa {

Material& ET_Util::CreateMaterial(const Material* from, Shader* shader, Ref<Texture> mainTexture) {
    // With a material to copy, `shader` is ignored.
    Material& material = from ? from->Copy() : Create<Material>(shader);
    material.SetMainTexture(std::move(mainTexture));
    return material;
}

Rect ET_Util::BoundsToRect(const Bounds& bounds) {
    const Vector3 min = bounds.Min(), size = bounds.Size();
    return {min.x, min.z, size.x, size.z};
}

void ET_Util::CollectTerrainMeshes(const ET_Terrain& terrain, std::vector<ET_TerrainMesh*>& chunks) {
    const Transform* parent = terrain.GetTransform().Parent();
    for (ET_TerrainMesh* chunk :
         parent ? parent->Owner().GetComponentsInChildren<ET_TerrainMesh>() : SceneObject::FindAll<ET_TerrainMesh>()) {
        // Appends without clearing, so filling the same vector twice lists the chunks twice.
        if (chunk->m_TerrainName == terrain.Name()) chunks.push_back(chunk);
    }
}

bool TE_Utility::Contains(const Rect& area, Vector2 point) {
    const Vector2 min = area.Min(), max = area.Max();
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
}

float TE_Utility::GetHeight(const FloatHeightmap& map, int i, int j) {
    const int last = map.resolution - 1;
    // With a resolution of 4, (5, -1) becomes (3, 0) and reads index 3 * 4 + 0 = 12.
    const size_t k = static_cast<size_t>(noxa::Clamp(i, 0, last)) * map.resolution + noxa::Clamp(j, 0, last);
    // Where the span holds fewer than resolution squared heights, the absent samples read as 0.
    return k < map.heights.size() ? map.scale.y * map.heights[k] : 0;
}

Vector4 TE_Utility::GetInterpolatedNormalAndHeight(const FloatHeightmap& map, float x, float y) {
    return height_sampling::NormalAndHeight([&](int i, int j) { return GetHeight(map, i, j); }, map.resolution,
                                            {map.scale.x, map.scale.z}, x, y);
}

Vector3 TE_Utility::CalculateNormalSobel(const std::array<float, 8>& around, Vector3 scale) {
    return height_sampling::SobelNormal(around, {scale.x, scale.z});
}

}  // namespace noxa
