/*
 * Turns triangles of world geometry into a `BakedNavMesh` by driving Recast. `BakeNavMesh` checks
 * the settings and hands them to a `Baker` that lives for that one call. The stages must keep the
 * order of `Run`, since each reads what earlier ones left in the members: a solid heightfield, the
 * open space above it, regions, contours, and polygons with their detail. The result is then
 * copied out of the library's structures. A stage that fails throws, so no half-made mesh is
 * returned.
 */
#include "engine/nav/nav_baker.h"

#include <recastnavigation/Recast.h>

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/reflect/type_builder.h"

namespace noxa {
namespace {

/// Runs the library's stages, and turns the complaint of one that fails into an `Error`.
class Baker final : rcContext {
public:
    // Rounding goes against the agent: height up, so that it fits under every ceiling it is let
    // under, and climb down, so that no step is too high. With a cell height of 0.05, a height of
    // 2 is 40 cells, and a climb of 0.42 is 8.
    Baker(std::span<const NavSource> sources, const NavBakeSettings& settings)
        : m_Sources(sources),
          m_Settings(settings),
          m_Height(CeilToInt(settings.agentHeight / settings.cellHeight)),
          m_Climb(FloorToInt(settings.agentClimb / settings.cellHeight)) {}

    BakedNavMesh Run() {
        MeasureWorld();
        Rasterize();
        FindRegions();
        TracePolygons();
        return Collect();
    }

private:
    // Keeps only the latest message, which may be a mere warning; `Check` reads it once a stage
    // has reported failure.
    void doLog(rcLogCategory, const char* message, int) override { m_Complaint = message; }

    void Check(bool done) const {
        if (!done) throw Error("The navigation mesh cannot be baked: " + m_Complaint);
    }

    void MeasureWorld() {
        for (const NavSource& source : m_Sources) {
            if (source.area < NavSource::kObstacle || source.area >= BakedNavMesh::kAreaCount) {
                throw Error(Format("There is no navigation area {0}", source.area));
            }
            for (const uint32_t index : source.indices) {
                if (index >= source.vertices.size()) throw Error("A navigation source names a vertex that it lacks");
                m_Min = glm::min(m_Min, source.vertices[index]);
                m_Max = glm::max(m_Max, source.vertices[index]);
            }
        }
        // The bounds start out inverted, so this also catches sources that have vertices but no
        // indices.
        if (m_Min.x > m_Max.x) throw Error("The navigation mesh has no sources");

        // A surface is rounded up to the next cell; starting just under a cell lower keeps level ground level.
        m_Min.y -= m_Settings.cellHeight * 0.99f;
        // With cells 0.05 high, ground at 0 now lies 0.99 cells above the minimum and rounds up to
        // 1, which puts its top at 0.0005.
        m_Max.y += m_Settings.cellHeight;
        const Vector3 cells =
            (m_Max - m_Min) / Vector3(m_Settings.cellSize, m_Settings.cellHeight, m_Settings.cellSize);
        // The negated form also rejects NaN. Sides stay below 0xFFFF cells because mesh vertices
        // are 16-bit cell coordinates: with cells of 0.25, that is under 16383.75 units.
        if (!(cells.x * cells.z < 1e8f && std::max(cells.x, cells.z) < 0xFFFF && cells.y < RC_SPAN_MAX_HEIGHT)) {
            throw Error("The world is too large for the navigation mesh's cells: raise cellSize or cellHeight");
        }
    }

    void Rasterize() {
        int width = 0, depth = 0;
        rcCalcGridSize(&m_Min.x, &m_Max.x, m_Settings.cellSize, &width, &depth);
        Check(rcCreateHeightfield(this, *m_Solid, width, depth, &m_Min.x, &m_Max.x, m_Settings.cellSize,
                                  m_Settings.cellHeight));

        // The y of a unit normal is the cosine of the slope, so 45 degrees asks for more than
        // about 0.707. Triangles facing down fail, as do those without area, whose normal is NaN.
        const float steepest = std::cos(m_Settings.agentSlope * kDegToRad);
        for (const auto& [vertices, indices, area] : m_Sources) {
            for (size_t i = 0; i + 2 < indices.size(); i += 3) {
                const Vector3 &a = vertices[indices[i]], &b = vertices[indices[i + 1]], &c = vertices[indices[i + 2]];
                // The library keeps area 0 for what cannot be walked on.
                const int marked = glm::normalize(glm::cross(b - a, c - a)).y > steepest ? area + 1 : RC_NULL_AREA;
                // An obstacle's area of -1 has become 0 here, and area 0 has become 1;
                // `CollectPolygon` takes the one off again.
                Check(rcRasterizeTriangle(this, &a.x, &b.x, &c.x, marked, *m_Solid, m_Climb));
            }
        }
        // This makes low steps on walkable ground walkable again, so it comes before the filters
        // that remove ledges and places without headroom; run later, it could bring back what they
        // removed.
        rcFilterLowHangingWalkableObstacles(this, m_Climb, *m_Solid);
        rcFilterLedgeSpans(this, m_Height, m_Climb, *m_Solid);
        rcFilterWalkableLowHeightSpans(this, m_Height, *m_Solid);
    }

    void FindRegions() {
        // The library counts cells, not area: 2 square units with cells of 0.25 are 32 cells.
        const int smallest = RoundToInt(m_Settings.minRegionArea / (m_Settings.cellSize * m_Settings.cellSize));
        Check(rcBuildCompactHeightfield(this, m_Height, m_Climb, *m_Solid, *m_Open));
        if (m_Open->spanCount == 0) throw NothingWalkable();
        // Shrinking the ground by the radius lets the path search treat the agent as a point. It
        // must precede the distance field, which is measured from the shrunken borders.
        Check(rcErodeWalkableArea(this, CeilToInt(m_Settings.agentRadius / m_Settings.cellSize), *m_Open));
        Check(rcBuildDistanceField(this, *m_Open));
        Check(rcBuildRegions(this, *m_Open, 0, smallest, 400));
    }

    void TracePolygons() {
        Check(rcBuildContours(this, *m_Open, 1.3f, 48, *m_Contours));
        // Erosion can use up all the ground although spans were found earlier; that shows only
        // here.
        if (m_Contours->nconts == 0) throw NothingWalkable();
        Check(rcBuildPolyMesh(this, *m_Contours, BakedNavMesh::kMaxCorners, *m_Polygons));
        // Neighbours are 16-bit indices whose top bit the library reserves for marking borders.
        if (m_Polygons->npolys >= 0x8000) throw Error("The navigation mesh has too many polygons: raise cellSize");
        Check(rcBuildPolyMeshDetail(this, *m_Polygons, *m_Open, m_Settings.cellSize * 4, m_Settings.cellHeight,
                                    *m_Detail));
    }

    BakedNavMesh::Polygon CollectPolygon(int index) const {
        constexpr int kCorners = BakedNavMesh::kMaxCorners;
        BakedNavMesh::Polygon polygon{.area = static_cast<uint8_t>(m_Polygons->areas[index] - 1)};
        std::copy_n(&m_Polygons->polys[index * kCorners * 2], kCorners, polygon.corners.begin());
        // Each polygon takes 12 numbers, six corners and then six neighbours, so polygon 2 starts
        // at 24 and its neighbours at 30.
        std::copy_n(&m_Polygons->polys[index * kCorners * 2 + kCorners], kCorners, polygon.neighbours.begin());

        // The four numbers are first vertex, vertex count, first triangle and triangle count.
        // Triangles index the polygon's own vertices, so they are copied unchanged.
        const unsigned* ranges = &m_Detail->meshes[index * 4];
        for (unsigned i = 0; i < ranges[1]; ++i) {
            const float* vertex = &m_Detail->verts[(ranges[0] + i) * 3];
            // The library lifts the detail by a cell, which would leave feet above the ground.
            polygon.detailVertices.emplace_back(vertex[0], vertex[1] - m_Settings.cellHeight, vertex[2]);
        }
        for (unsigned i = 0; i < ranges[3]; ++i) {
            std::copy_n(&m_Detail->tris[(ranges[2] + i) * 4], 4, polygon.detailTriangles.emplace_back().begin());
        }
        return polygon;
    }

    BakedNavMesh Collect() const {
        // Filled by position, so the order must match the struct's fields. The lowered `m_Min` has
        // to be kept, as the vertices are counted in cells from it.
        BakedNavMesh mesh{m_Min,
                          m_Max + kUp * m_Settings.agentHeight,
                          m_Settings.cellSize,
                          m_Settings.cellHeight,
                          m_Settings.agentRadius,
                          m_Settings.agentHeight,
                          m_Settings.agentClimb};
        for (int i = 0; i < m_Polygons->nverts; ++i) {
            std::copy_n(&m_Polygons->verts[i * 3], 3, mesh.vertices.emplace_back().begin());
        }
        for (int i = 0; i < m_Polygons->npolys; ++i) mesh.polygons.push_back(CollectPolygon(i));
        return mesh;
    }

    static Error NothingWalkable() { return Error("Nothing in the navigation mesh's sources is walkable"); }

    template <class T>
    using Stage = std::unique_ptr<T, void (*)(T*)>;

    std::span<const NavSource> m_Sources;
    NavBakeSettings m_Settings;
    int m_Height, m_Climb;  // In cells.
    Vector3 m_Min{kInfinity}, m_Max{-kInfinity};
    std::string m_Complaint;

    Stage<rcHeightfield> m_Solid{rcAllocHeightfield(), &rcFreeHeightField};
    Stage<rcCompactHeightfield> m_Open{rcAllocCompactHeightfield(), &rcFreeCompactHeightfield};
    Stage<rcContourSet> m_Contours{rcAllocContourSet(), &rcFreeContourSet};
    Stage<rcPolyMesh> m_Polygons{rcAllocPolyMesh(), &rcFreePolyMesh};
    Stage<rcPolyMeshDetail> m_Detail{rcAllocPolyMeshDetail(), &rcFreePolyMeshDetail};
};

}  // namespace

void NavBakeSettings::Describe(TypeBuilder<NavBakeSettings>& type) {
    type.Field("agentRadius", &NavBakeSettings::agentRadius, Stored)
        .Field("agentHeight", &NavBakeSettings::agentHeight, Stored)
        .Field("agentClimb", &NavBakeSettings::agentClimb, Stored)
        .Field("agentSlope", &NavBakeSettings::agentSlope, Stored)
        .Field("cellSize", &NavBakeSettings::cellSize, Stored)
        .Field("cellHeight", &NavBakeSettings::cellHeight, Stored)
        .Field("minRegionArea", &NavBakeSettings::minRegionArea, Stored);
}

BakedNavMesh BakeNavMesh(std::span<const NavSource> sources, const NavBakeSettings& settings) {
    // Must come before `Baker`, whose constructor already divides by the cell height. NaN fails
    // here too, while a radius or climb of zero is accepted.
    if (!(settings.cellSize > 0 && settings.cellHeight > 0 && settings.agentHeight > 0 && settings.agentRadius >= 0 &&
          settings.agentClimb >= 0)) {
        throw Error("The sizes of a navigation mesh's cells and agent must be positive");
    }
    return Baker(sources, settings).Run();
}

}  // namespace noxa
