#pragma once

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/bytes.h"
#include "engine/gfx/resources/texture.h"
#include "engine/math/geometry.h"
#include "engine/scene/scene_object.h"

namespace noxa {

class ET_MeshBuilder;

/// One kind of grass. Noise over the ground picks each blade's size and colour between the two ends.
struct ET_DetailPrototype {
    static void Describe(TypeBuilder<ET_DetailPrototype>& type);

    Ref<SceneObject> prototype;     ///< For the exporter.
    Ref<Texture> prototypeTexture;  ///< That of the first prototype is the atlas of all.
    float minWidth = 0, maxWidth = 0;
    float minHeight = 0, maxHeight = 0;
    float noiseSpread = 0;
    float bendFactor = 0;  ///< For the exporter.
    Color healthyColor = Color::clear;
    Color dryColor = Color::clear;
    int renderMode = 0;             ///< Only 0, the billboard, can be drawn.
    bool usePrototypeMesh = false;  ///< For the exporter.
    Rect coordinate;                ///< Its part of the atlas.
};

/// The ground under one blade, in the terrain's local space.
struct GrassFooting {
    Vector3 position;
    Vector3 normal;
    Vector2 lightmapUv;
};

/// Reads a stream of grass patches, and turns patches into billboards; docs/world.md gives the format.
///
/// Every cell seeds its own random sequence, so the same data always gives the same grass. The four vertices of a
/// billboard lie on its ground point, with their corners' offsets as tangents.
class GrassPatches {
public:
    /// Gives the ground at a point of the terrain, which spans 0 to 1; none leaves that blade out.
    using Ground = std::function<std::optional<GrassFooting>(Vector2 point)>;

    /// The terrain is `resolution` cells wide and a patch `cellsPerPatch`. Throws `Error` if these make no sense or
    /// the stream is cut short. The stream and the prototypes must outlive it.
    GrassPatches(ByteSpan stream, int resolution, int cellsPerPatch, std::span<const ET_DetailPrototype> prototypes, float density);

    int PatchesPerSide() const { return m_Side; }

    /// Appends the patches from `first` up to, but without, `end`, as far as they exist. Throws `Error` when it meets
    /// a prototype that is no billboard.
    void Generate(glm::ivec2 first, glm::ivec2 end, const Ground& ground, ET_MeshBuilder& mesh) const;

private:
    size_t CellCount() const { return static_cast<size_t>(m_CellsPerPatch) * m_CellsPerPatch; }
    void GeneratePatch(glm::ivec2 patch, const Ground& ground, ET_MeshBuilder& mesh) const;
    void GenerateLayer(glm::ivec2 patch, int layer, size_t offset, const Ground& ground, ET_MeshBuilder& mesh) const;

    ByteSpan m_Stream;
    std::span<const ET_DetailPrototype> m_Prototypes;
    int m_Resolution;
    int m_CellsPerPatch;
    int m_Side = 0;
    float m_Density;
    std::vector<size_t> m_Offsets;  // Of each patch in the stream.
};

}  // namespace noxa
