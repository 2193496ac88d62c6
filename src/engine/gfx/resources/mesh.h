#pragma once

#include <array>
#include <memory>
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
    /// Throws `Error` for a stream of the wrong length, and for an index or a sub-mesh out of range.
    void Validate() const;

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

private:
    ~Mesh() override;

    MeshData m_Data;
    std::unique_ptr<GpuMesh> m_Gpu;
    mutable Bounds m_Bounds;
    mutable bool m_BoundsStale = true;
    bool m_UploadDue = true;
    bool m_Readable = true;
    int m_KeptVertexCount = 0;
    uint32_t m_Revision = 1;
};

}  // namespace noxa
