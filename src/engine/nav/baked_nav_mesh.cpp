/*
 * Reads and writes a baked navigation mesh as a signature followed by binary numbers. One set of
 * templates walks the mesh in file order, and a Loader or a Saver decides whether each number is
 * read or written. Reading then checks the indices and sizes, and throws an error instead of
 * returning a damaged mesh.
 */
#include "engine/nav/baked_nav_mesh.h"

#include "engine/core/error.h"

namespace noxa {
namespace {

constexpr std::string_view kSignature = "NXNAV1";

void Require(bool sound) {
    if (!sound) throw Error("The navigation mesh is damaged");
}

// The layout is written once, in the two `Transfer` functions, and run with either of these.

struct Loader {
    template <class T>
    void Number(T& number) {
        number = reader.Read<T>();
        // Rejects infinities and not-a-number at once, before they can reach any comparison.
        if constexpr (std::is_floating_point_v<T>) Require(std::isfinite(number));
    }
    // Resizes the list, so that the elements after the count are read in place.
    void Count(auto& list) { list.resize(reader.CheckedCount(reader.Read<uint16_t>(), 4)); }

    ByteReader reader;
};

struct Saver {
    // The width in the file follows the type of the member, so changing a member's type changes
    // the format.
    void Number(auto number) { writer.Write(number); }
    // Counts take 16 bits, so a list may hold at most 65535 entries.
    void Count(const auto& list) { writer.Write(static_cast<uint16_t>(list.size())); }

    ByteWriter writer;
};

// The group binds as const when saving and as mutable when loading.
template <int N>
void Numbers(auto& stream, auto& group) {
    for (int i = 0; i < N; ++i) stream.Number(group[i]);
}

template <int N>
void Groups(auto& stream, auto& list) {
    stream.Count(list);
    for (auto& group : list) Numbers<N>(stream, group);
}

void TransferPolygon(auto& stream, auto& polygon) {
    // All slots are transferred, used or not, so corners and neighbours need no count.
    Numbers<BakedNavMesh::kMaxCorners>(stream, polygon.corners);
    Numbers<BakedNavMesh::kMaxCorners>(stream, polygon.neighbours);
    stream.Number(polygon.area);
    Groups<3>(stream, polygon.detailVertices);
    Groups<4>(stream, polygon.detailTriangles);
}

void TransferMesh(auto& stream, auto& mesh) {
    Numbers<3>(stream, mesh.min);
    Numbers<3>(stream, mesh.max);
    // The order of this list is the order in the file.
    for (auto* number : {&mesh.cellSize, &mesh.cellHeight, &mesh.agentRadius, &mesh.agentHeight, &mesh.agentClimb}) {
        stream.Number(*number);
    }
    Groups<3>(stream, mesh.vertices);
    stream.Count(mesh.polygons);
    for (auto& polygon : mesh.polygons) TransferPolygon(stream, polygon);
}

void CheckPolygon(const BakedNavMesh& mesh, const BakedNavMesh::Polygon& polygon) {
    // The first kNone ends the polygon: three indices and then kNone make 3 corners, and a full
    // array makes kMaxCorners.
    const size_t corners = std::ranges::find(polygon.corners, BakedNavMesh::kNone) - polygon.corners.begin();
    Require(corners >= 3 && polygon.area < BakedNavMesh::kAreaCount);
    for (size_t i = 0; i < corners; ++i) {
        Require(polygon.corners[i] < mesh.vertices.size());
        Require(polygon.neighbours[i] == BakedNavMesh::kNone || polygon.neighbours[i] < mesh.polygons.size());
    }
    // The upper limit is exclusive: 255 detail vertices pass, 256 do not.
    Require(polygon.detailVertices.size() >= corners && polygon.detailVertices.size() < 256);
    Require(!polygon.detailTriangles.empty() && polygon.detailTriangles.size() < 256);
    // The fourth value is not a vertex index, so it is left out of the range check.
    for (const auto& [a, b, c, outline] : polygon.detailTriangles) {
        Require(std::max({a, b, c}) < polygon.detailVertices.size());
    }
}

}  // namespace

BakedNavMesh BakedNavMesh::Read(ByteSpan file) {
    if (!AsText(file).starts_with(kSignature)) throw Error("Not a baked navigation mesh");
    Loader loader{ByteReader(file.subspan(kSignature.size()))};
    BakedNavMesh mesh;
    TransferMesh(loader, mesh);
    // The top bit of a neighbour has a meaning of its own in the path search.
    Require(mesh.cellSize > 0 && mesh.cellHeight > 0 && !mesh.polygons.empty() && mesh.polygons.size() < 0x8000);
    // Runs after the whole mesh is loaded, since a neighbour may be a later polygon.
    for (const Polygon& polygon : mesh.polygons) CheckPolygon(mesh, polygon);
    return mesh;
}

Bytes BakedNavMesh::Write() const {
    Saver saver;
    // The signature stays outside the shared layout, because Read must test it before it builds a
    // Loader.
    saver.writer.WriteText(kSignature);
    TransferMesh(saver, *this);
    return saver.writer.Take();
}

}  // namespace noxa
