#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/math/color.h"
#include "engine/math/geometry.h"

namespace noxa {

class GpuMesh;

/// A run of a mesh's indices that one material draws.
struct SubMesh {
    static void Describe(TypeBuilder<SubMesh>& type);

    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct BoneWeights {
    std::array<uint16_t, 4> bones{};
    Vector4 weights;
};

/// Triangles, whose front is the side from which they run clockwise. Every stream but `positions` is either empty or
/// as long as that. Any thread may build one.
struct MeshData {
    /// Empties it and keeps its memory.
    void Clear();
    /// Two triangles over four vertices that run clockwise from `first`.
    void AddQuadIndices(uint32_t first);
    void RecalculateNormals();
    /// Throws `Error` for a stream of the wrong length, and for an index or a sub-mesh out of range. Only the indices
    /// of the run from `firstIndex` on, `indexCount` of them, are looked at.
    void Validate(size_t firstIndex = 0, size_t indexCount = SIZE_MAX) const;

    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector4> tangents;
    std::vector<Color32> colors;  ///< White where there are none.
    std::array<std::vector<Vector4>, 4> uvs;
    std::vector<uint32_t> indices;
    std::vector<SubMesh> subMeshes;  ///< Empty: all indices are one.

    /// For skinning. A shader sees each vertex's bones and weights; the bones' matrices come with each draw.
    std::vector<BoneWeights> boneWeights;
    std::vector<Matrix4> bindPoses;
};

/// What an edit of a mesh changes, so that the device need take no more: a run of vertices in some of their streams,
/// and a run of indices. Vertices and indices added at the end count as changed, whatever it says.
struct MeshChange {
    /// The streams, one bit each; the bones and their weights are never changed in part.
    enum Streams : uint8_t {
        kPositions = 1,
        kNormals = 2,
        kTangents = 4,
        kColors = 8,
        kUvs = 0xf0,  ///< All four sets.
        kAllStreams = 0xff
    };

    /// What this and `other` change together.
    void Add(const MeshChange& other);

    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    uint8_t streams = kAllStreams;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

/// Geometry that can be drawn. It goes to the device when it is first drawn after a change; one that is not valid
/// then logs an error and draws nothing.
class Mesh final : public Asset {
public:
    static void Describe(TypeBuilder<Mesh>& type);

    explicit Mesh(MeshData data = {});

    /// Empty once the mesh is not readable.
    const MeshData& Data() const;
    /// For changes, which must be made before the mesh is next used. The bounds then follow the positions again.
    /// Throws `Error` if it is not readable.
    MeshData& Edit();
    /// The same, for changes to only what `change` names, of which the device is then sent no more. The rest must stay
    /// as it is. Changes that lie apart go to the device apart, a few runs at most, so that a mesh changed here and
    /// there is not sent whole from the first change to the last.
    MeshData& Edit(const MeshChange& change);
    /// Empties it, and makes it readable again.
    void Clear();

    bool IsReadable() const { return m_Readable; }
    /// Keeps the data on the device only. Counts and bounds stay.
    void DropCopy();

    int VertexCount() const;
    int SubMeshCount() const;
    /// Empty for an index out of range.
    SubMesh GetSubMesh(int index) const;

    const Bounds& GetBounds() const;
    /// Holds until the next `Edit`.
    void SetBounds(const Bounds& bounds);
    /// Changes with the data and with the bounds.
    uint32_t Revision() const { return m_Revision; }

    Asset& Clone() const override;
    /// Its counterpart on the device, brought up to date; null if it is not valid. Only the device calls it.
    GpuMesh* Realize();
    /// Asks for the memory that a draw of it reads, for a loop of draws that would otherwise wait for each mesh.
    void Prefetch() const {
        __builtin_prefetch(&m_Data.subMeshes);
        __builtin_prefetch(&m_Gpu);
    }
    /// Asks for all of its own memory, for a loop that looks at the counts and streams of many meshes in turn.
    void PrefetchWhole() const {
        const auto* bytes = reinterpret_cast<const char*>(this);
        for (size_t offset = 0; offset < sizeof(Mesh); offset += 64) __builtin_prefetch(bytes + offset);
    }

private:
    ~Mesh() override;
    /// Sends what is due in part, if the device can take it so; false if the whole mesh must go.
    bool UploadPart();
    /// Adds to what is due in part: to the nearest run of vertices, and of indices, when it is close or there are
    /// enough runs already.
    void AddDue(const MeshChange& change);

    MeshData m_Data;
    std::unique_ptr<GpuMesh> m_Gpu;
    mutable Bounds m_Bounds;
    mutable bool m_BoundsStale = true;
    bool m_UploadDue = true;
    bool m_WholeDue = true;               // Otherwise only `m_DueInPart` is.
    std::vector<MeshChange> m_DueInPart;  // Runs of vertices, or of indices, each.
    size_t m_SentVertices = 0;
    size_t m_SentIndices = 0;
    bool m_Readable = true;
    int m_KeptVertexCount = 0;
    uint32_t m_Revision = 1;
};

}  // namespace noxa
