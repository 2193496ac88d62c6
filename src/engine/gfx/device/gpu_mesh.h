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

/// A mesh on the device: its streams one after another in one buffer, and its indices.
class GpuMesh {
public:
    GpuMesh();
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    /// The data must be valid. It leaves the mesh bound.
    void Upload(const MeshData& data);
    void Bind() const;

private:
    unsigned m_VertexArray = 0;
    std::array<unsigned, 2> m_Buffers{};
    bool m_UploadedBefore = false;
};

}  // namespace noxa
