#pragma once

#include "engine/gfx/resources/mesh.h"

namespace noxa {

/// Where vertex shaders find each stream.
namespace attribute {
enum : unsigned {
    kPosition,
    kNormal,
    kTangent,
    kColor,
    kUv0,
    kInstanceToWorld = kUv0 + 4,
    kInstanceLightmap = kInstanceToWorld + 4,
    kBoneIndices,
    kBoneWeights
};
}

/// A mesh on the device: its streams one after another in one buffer, and its indices. A mesh that goes up again
/// keeps room to grow, so that later changes can go up in part.
class GpuMesh {
public:
    GpuMesh();
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    /// The data must be valid. It leaves the mesh bound.
    void Upload(const MeshData& data);
    /// Sends only what the changes name, if what was sent before has the same streams and room for the data; false,
    /// with nothing sent, if not. The data must be valid. It leaves the mesh bound.
    bool UploadPart(const MeshData& data, std::span<const MeshChange> changes);
    void Bind() const;

private:
    static constexpr size_t kStreams = 8;  // Those that a change can name: all but the bones.

    unsigned m_VertexArray = 0;
    std::array<unsigned, 2> m_Buffers{};
    bool m_UploadedBefore = false;
    bool m_Bends = false;
    size_t m_VertexRoom = 0;
    size_t m_IndexRoom = 0;
    std::array<size_t, kStreams> m_Offsets{};
    std::array<bool, kStreams> m_Present{};
};

}  // namespace noxa
