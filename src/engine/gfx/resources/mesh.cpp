/*
 * Holds mesh data in memory, checks it, and sends it to the device as late as possible. The edits
 * of a `Mesh` only mark what is due, either the whole or a few runs, and `Realize` later validates
 * and uploads that, falling back to a whole upload when a partial one is not possible. Bounds are
 * likewise worked out on demand, after an edit has made them stale. Once `DropCopy` has been
 * called, the counts and bounds are answered from kept values, and edits throw until `Clear`.
 */
#include "engine/gfx/resources/mesh.h"

#include <cstring>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/gfx/device/gpu_mesh.h"

namespace noxa {
namespace {

/// The largest of the indices. A mesh that changes on every frame is checked each time that it goes to the device, so
/// this looks at eight at a time.
uint32_t LargestOf(std::span<const uint32_t> indices) {
    using Lanes = uint32_t __attribute__((vector_size(16)));
    // Both start at zero, so no indices at all give 0, which the caller has to tell apart from a
    // real index 0.
    Lanes low{}, high{};
    size_t at = 0;
    for (; at + 8 <= indices.size(); at += 8) {
        Lanes first, second;
        // Copied rather than read through a cast pointer, as the indices need not be aligned to 16
        // bytes.
        std::memcpy(&first, indices.data() + at, sizeof(first));
        std::memcpy(&second, indices.data() + at + 4, sizeof(second));
        low = low > first ? low : first;
        high = high > second ? high : second;
    }
    low = low > high ? low : high;
    uint32_t largest = std::max({low[0], low[1], low[2], low[3]});
    // The rest that does not fill a round of eight: of 19 indices, the last three.
    for (; at < indices.size(); ++at) largest = std::max(largest, indices[at]);
    return largest;
}

// Reading hands out a copy of the stream. Writing goes through `Edit`, so it throws on a mesh that
// is not readable and makes the whole mesh due.
template <auto kStream>
void DescribeStream(TypeBuilder<Mesh>& type, std::string_view name) {
    using Stream = std::remove_cvref_t<decltype(MeshData().*kStream)>;
    type.Property(
        name, [](const Mesh& mesh) { return mesh.Data().*kStream; },
        [](Mesh& mesh, Stream values) { mesh.Edit().*kStream = std::move(values); }, Stored | Scripted);
}

template <int kSet>
void DescribeUvs(TypeBuilder<Mesh>& type, std::string_view name) {
    type.Property(
        name,
        [](const Mesh& mesh) {
            return std::vector<Vector2>(mesh.Data().uvs[kSet].begin(), mesh.Data().uvs[kSet].end());
        },
        [](Mesh& mesh, const std::vector<Vector2>& values) {
            // Sets are stored with four components, so the two that a script does not see become 0
            // here, even if they held something before.
            std::vector<Vector4>& uvs = mesh.Edit().uvs[kSet];
            uvs.clear();
            for (const Vector2& uv : values) uvs.emplace_back(uv, 0, 0);
        },
        Stored | Scripted);
}

}  // namespace

void SubMesh::Describe(TypeBuilder<SubMesh>& type) {
    type.Field("firstIndex", &SubMesh::firstIndex, Stored | Scripted)
        .Field("indexCount", &SubMesh::indexCount, Stored | Scripted);
}

void MeshData::Clear() {
    positions.clear();
    normals.clear();
    tangents.clear();
    colors.clear();
    for (auto& set : uvs) set.clear();
    indices.clear();
    subMeshes.clear();
    boneWeights.clear();
    bindPoses.clear();
}

void MeshData::AddQuadIndices(uint32_t first) {
    indices.insert(indices.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
}

void MeshData::RecalculateNormals() {
    // Sized before the check, so that old normals of another length do not fail it. The check in
    // turn keeps the indices below within the positions.
    normals.assign(positions.size(), Vector3());
    Validate();
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Left at its full length, which is twice the triangle's area, so larger triangles count
        // for more in a shared vertex.
        const Vector3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        for (const uint32_t corner : {a, b, c}) normals[corner] += face;
    }
    // A vertex that no triangle uses, or whose faces cancel out, has a zero sum that cannot be
    // normalized.
    for (Vector3& normal : normals) normal = SqrLength(normal) > 0 ? glm::normalize(normal) : kUp;
}

void MeshChange::Add(const MeshChange& other) {
    // Grows the first run to the smallest one that covers both, with whatever lies between: 5 from
    // 10 on and 5 from 20 on become 15 from 10 on. The ends are summed in 64 bits, as they could
    // wrap in 32.
    const auto join = [](uint32_t& first, uint32_t& count, uint32_t otherFirst, uint32_t otherCount) {
        if (otherCount == 0) return;
        if (count == 0) {
            first = otherFirst;
            count = otherCount;
            return;
        }
        const uint64_t end = std::max(uint64_t{first} + count, uint64_t{otherFirst} + otherCount);
        first = std::min(first, otherFirst);
        count = static_cast<uint32_t>(std::min<uint64_t>(end - first, UINT32_MAX));
    };
    // Must come before the join, which changes `vertexCount`. A change without vertices has a mask
    // that means nothing, often all streams by default, so it is replaced rather than widened.
    if (other.vertexCount > 0) streams = vertexCount > 0 ? streams | other.streams : other.streams;
    join(firstVertex, vertexCount, other.firstVertex, other.vertexCount);
    join(firstIndex, indexCount, other.firstIndex, other.indexCount);
}

// The run is cut to the indices there are, so the default count means up to the end, and a count
// of 0 checks only the stream lengths and the sub-meshes.
void MeshData::Validate(size_t firstIndex, size_t indexCount) const {
    for (const size_t length : {normals.size(), tangents.size(), colors.size(), uvs[0].size(), uvs[1].size(),
                                uvs[2].size(), uvs[3].size(), boneWeights.size()}) {
        if (length != 0 && length != positions.size()) {
            throw Error(Format("A stream has {0} values for {1} vertices", length, positions.size()));
        }
    }
    firstIndex = std::min(firstIndex, indices.size());
    const std::span looked = std::span(indices).subspan(firstIndex, std::min(indexCount, indices.size() - firstIndex));
    if (const uint32_t largest = LargestOf(looked); !looked.empty() && largest >= positions.size())
        throw Error(Format("An index is {0}, with {1} vertices", largest, positions.size()));
    for (const SubMesh& part : subMeshes) {
        if (uint64_t{part.firstIndex} + part.indexCount > indices.size()) throw Error("A sub-mesh exceeds the indices");
    }
}

void Mesh::Describe(TypeBuilder<Mesh>& type) {
    DescribeStream<&MeshData::positions>(type, "vertices");
    DescribeStream<&MeshData::normals>(type, "normals");
    DescribeStream<&MeshData::tangents>(type, "tangents");
    DescribeStream<&MeshData::colors>(type, "colors");
    DescribeUvs<0>(type, "uv");
    DescribeUvs<1>(type, "uv2");
    DescribeStream<&MeshData::indices>(type, "triangles");
    DescribeStream<&MeshData::subMeshes>(type, "subMeshes");
    type.Constructor<>()
        .Property("vertexCount", &Mesh::VertexCount, Scripted)
        .Property("subMeshCount", &Mesh::SubMeshCount, Scripted)
        .Property("isReadable", &Mesh::IsReadable, Scripted)
        .Property("bounds", &Mesh::GetBounds, &Mesh::SetBounds, Scripted)
        .Method("Clear", &Mesh::Clear, Scripted)
        .Method(
            "RecalculateNormals", [](Mesh& mesh) { mesh.Edit().RecalculateNormals(); }, Scripted)
        .AfterLoad([](Mesh& mesh) { mesh.Data().Validate(); });
}

Mesh::Mesh(MeshData data) : m_Data(std::move(data)) {}

Mesh::~Mesh() = default;

const MeshData& Mesh::Data() const {
    // `m_Data` still holds the sub-meshes after `DropCopy`, and perhaps data waiting for its
    // upload, so callers get this empty one instead.
    static const MeshData kNone;
    return m_Readable ? m_Data : kNone;
}

MeshData& Mesh::Edit() {
    if (!m_Readable) throw Error(Format("The mesh \"{0}\" is not readable", Name()));
    m_BoundsStale = m_UploadDue = m_WholeDue = true;
    m_DueInPart.clear();
    ++m_Revision;
    return m_Data;
}

MeshData& Mesh::Edit(const MeshChange& change) {
    if (!m_Readable) throw Error(Format("The mesh \"{0}\" is not readable", Name()));
    // With nothing due, `m_WholeDue` is still set from the last `Realize`, so the first partial
    // edit starts afresh. If a whole upload is already waiting, it stays whole and the runs need
    // no record.
    if (!m_UploadDue) {
        m_WholeDue = false;
        m_DueInPart.clear();
    }
    if (!m_WholeDue) AddDue(change);
    m_BoundsStale = m_UploadDue = true;
    ++m_Revision;
    return m_Data;
}

void Mesh::Clear() {
    // Has to come first, since `Edit` throws on a mesh that is not readable.
    m_Readable = true;
    Edit().Clear();
}

void Mesh::DropCopy() {
    if (!m_Readable) return;
    // The bounds, the vertex count and the sub-mesh that stands for all indices are derived from
    // data that is about to go, so they are settled while the mesh still counts as readable.
    GetBounds();
    m_KeptVertexCount = VertexCount();
    if (m_Data.subMeshes.empty()) m_Data.subMeshes.push_back(GetSubMesh(0));
    m_Readable = false;
    // Data that the device has not received yet stays until `Realize` has sent it.
    if (!m_UploadDue) m_Data = {.subMeshes = std::move(m_Data.subMeshes)};
}

int Mesh::VertexCount() const {
    return m_Readable ? static_cast<int>(m_Data.positions.size()) : m_KeptVertexCount;
}

int Mesh::SubMeshCount() const {
    return std::max(static_cast<int>(m_Data.subMeshes.size()), 1);
}

SubMesh Mesh::GetSubMesh(int index) const {
    if (index < 0 || index >= SubMeshCount()) return {};
    return m_Data.subMeshes.empty() ? SubMesh{0, static_cast<uint32_t>(m_Data.indices.size())}
                                    : m_Data.subMeshes[index];
}

const Bounds& Mesh::GetBounds() const {
    if (std::exchange(m_BoundsStale, false)) {
        // Starts from the first position and not from zero, which would pull the origin into the
        // box.
        Vector3 min = m_Data.positions.empty() ? Vector3() : m_Data.positions[0], max = min;
        for (const Vector3& position : m_Data.positions) {
            min = glm::min(min, position);
            max = glm::max(max, position);
        }
        m_Bounds = Bounds::MinMax(min, max);
    }
    return m_Bounds;
}

void Mesh::SetBounds(const Bounds& bounds) {
    m_Bounds = bounds;
    m_BoundsStale = false;
    ++m_Revision;
}

Asset& Mesh::Clone() const {
    if (!m_Readable) throw Error(Format("The mesh \"{0}\" is not readable", Name()));
    Mesh& copy = Create<Mesh>(m_Data);
    copy.SetName(Name());
    // Carries over bounds that were set by hand, which the copy would otherwise work out anew from
    // its positions.
    copy.SetBounds(GetBounds());
    return copy;
}

void Mesh::AddDue(const MeshChange& change) {
    // Runs closer than this are sent as one: a call to the device costs more than the few bytes between them.
    constexpr uint64_t kCloseEnough = 64;
    constexpr size_t kMostRuns = 8;
    // Serves vertices and indices alike through the member pointers. Entries of the other kind
    // have a count of 0 and are passed over. With a run of 0 to 10, a part from 50 on is 40 away
    // and joins it, while one from 100 on gets its own entry.
    const auto add = [&](const MeshChange& part, uint32_t MeshChange::*first, uint32_t MeshChange::*count) {
        if (part.*count == 0) return;
        MeshChange* nearest = nullptr;
        uint64_t nearestGap = UINT64_MAX;
        size_t runs = 0;
        for (MeshChange& run : m_DueInPart) {
            if (run.*count == 0) continue;
            ++runs;
            const uint64_t runEnd = uint64_t{run.*first} + run.*count, partEnd = uint64_t{part.*first} + part.*count;
            const uint64_t gap = runEnd < part.*first   ? part.*first - runEnd
                                 : partEnd < run.*first ? run.*first - partEnd
                                                        : 0;
            if (gap < nearestGap) {
                nearestGap = gap;
                nearest = &run;
            }
        }
        if (nearest && (nearestGap <= kCloseEnough || runs >= kMostRuns)) {
            nearest->Add(part);
        } else {
            m_DueInPart.push_back(part);
        }
    };
    // Split in two, so that no entry mixes vertices with indices and gaps are measured within one
    // kind.
    add({.firstVertex = change.firstVertex, .vertexCount = change.vertexCount, .streams = change.streams},
        &MeshChange::firstVertex, &MeshChange::vertexCount);
    add({.vertexCount = 0, .firstIndex = change.firstIndex, .indexCount = change.indexCount}, &MeshChange::firstIndex,
        &MeshChange::indexCount);
}

bool Mesh::UploadPart() {
    // A partial upload needs an earlier whole one to build on.
    if (m_WholeDue || !m_Gpu) return false;
    const size_t vertices = m_Data.positions.size(), indices = m_Data.indices.size();
    // What was added at the end goes up too.
    if (vertices > m_SentVertices) {
        // The streams stay at their default of all, since the device has nothing yet for new
        // vertices.
        AddDue({.firstVertex = static_cast<uint32_t>(m_SentVertices),
                .vertexCount = static_cast<uint32_t>(vertices - m_SentVertices)});
    }
    if (indices > m_SentIndices) {
        AddDue({.firstIndex = static_cast<uint32_t>(m_SentIndices),
                .indexCount = static_cast<uint32_t>(indices - m_SentIndices)});
    }
    // The indices that were sent before were good for as many vertices as there were then.
    if (vertices < m_SentVertices) {
        // With fewer vertices, an index that nobody touched may now point past the end, so all are
        // looked at.
        m_Data.Validate();
    } else {
        m_Data.Validate(0, 0);
        for (const MeshChange& run : m_DueInPart) {
            if (run.indexCount > 0) m_Data.Validate(run.firstIndex, run.indexCount);
        }
    }
    return m_Gpu->UploadPart(m_Data, m_DueInPart);
}

GpuMesh* Mesh::Realize() {
    // The flag is cleared before the attempt, so a mesh that fails logs its error once and stays
    // null until the next edit, instead of trying again at each draw.
    if (!std::exchange(m_UploadDue, false)) return m_Gpu.get();
    try {
        if (!UploadPart()) {
            m_Data.Validate();
            if (!m_Gpu) m_Gpu = std::make_unique<GpuMesh>();
            m_Gpu->Upload(m_Data);
        }
        // The next partial upload compares with these to find what was added or removed at the
        // end.
        m_SentVertices = m_Data.positions.size();
        m_SentIndices = m_Data.indices.size();
    } catch (const Error& fault) {
        Log::Error("The mesh \"{0}\" cannot be drawn: {1}", Name(), fault.what());
        m_Gpu.reset();
    }
    // Also holds after a failure: with the device's copy gone, even a small edit leads to a whole
    // upload.
    m_WholeDue = true;
    m_DueInPart.clear();
    // Frees what `DropCopy` left for this upload, and keeps the sub-meshes, which are still asked
    // for.
    if (!m_Readable) m_Data = {.subMeshes = std::move(m_Data.subMeshes)};
    return m_Gpu.get();
}

}  // namespace noxa
