#include "engine/gfx/device/gpu_mesh.h"

#include <GLES3/gl3.h>

#include "engine/gfx/device/graphics_info.h"

namespace noxa {
namespace {

struct Stream {
    template <class T>
    Stream(const std::vector<T>& values)
        : bytes(std::as_bytes(std::span(values))),
          isColor(std::is_same_v<T, Color32>),
          components(isColor ? 4 : sizeof(T) / sizeof(float)) {}

    std::span<const std::byte> bytes;
    bool isColor;
    GLint components;
};

/// The bones of each vertex and their weights, which add up to 1, for a shader to bend the mesh by. A bone that the
/// mesh has no bind pose for counts for nothing; a vertex that no bone moves follows the matrix after the last bone's.
void BendingStreams(const MeshData& data, std::vector<Vector4>& bones, std::vector<Vector4>& weights) {
    if (data.bindPoses.empty() || data.boneWeights.size() != data.positions.size()) return;
    const size_t count = data.bindPoses.size();
    bones.reserve(data.boneWeights.size());
    weights.reserve(data.boneWeights.size());
    for (const auto& [vertexBones, vertexWeights] : data.boneWeights) {
        Vector4 index(0), weight(0);
        float total = 0;
        for (int i = 0; i < 4; ++i) {
            if (!(vertexWeights[i] > 0) || vertexBones[i] >= count) continue;
            index[i] = vertexBones[i];
            weight[i] = vertexWeights[i];
            total += vertexWeights[i];
        }
        if (total > 0) {
            weights.push_back(weight / total);
            bones.push_back(index);
        } else {
            weights.push_back({1, 0, 0, 0});
            bones.push_back({static_cast<float>(count), 0, 0, 0});
        }
    }
}

}  // namespace

GpuMesh::GpuMesh() {
    glGenVertexArrays(1, &m_VertexArray);
    glGenBuffers(2, m_Buffers.data());
    ++DeviceResources::live;
}

GpuMesh::~GpuMesh() {
    --DeviceResources::live;
    glDeleteVertexArrays(1, &m_VertexArray);
    glDeleteBuffers(2, m_Buffers.data());
}

void GpuMesh::Bind() const {
    CallDriver(glBindVertexArray, m_VertexArray);
}

void GpuMesh::Upload(const MeshData& data) {
    std::vector<Vector4> bones, weights;
    BendingStreams(data, bones, weights);
    // In the order of their attributes; those of instances take no room here.
    const std::pair<GLuint, Stream> streams[] = {
        {attribute::kPosition, data.positions}, {attribute::kNormal, data.normals}, {attribute::kTangent, data.tangents},
        {attribute::kColor, data.colors},       {attribute::kUv0, data.uvs[0]},    {attribute::kUv0 + 1, data.uvs[1]},
        {attribute::kUv0 + 2, data.uvs[2]},     {attribute::kUv0 + 3, data.uvs[3]}, {attribute::kBoneIndices, bones},
        {attribute::kBoneWeights, weights}};
    const GLenum usage = std::exchange(m_UploadedBefore, true) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    const DriverTime driver;
    size_t total = 0;
    for (const auto& [location, stream] : streams) total += stream.bytes.size();

    Bind();
    glBindBuffer(GL_ARRAY_BUFFER, m_Buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, total, nullptr, usage);
    size_t offset = 0;
    for (const auto& [location, stream] : streams) {
        if (stream.bytes.empty()) {
            glDisableVertexAttribArray(location);
            continue;
        }
        glBufferSubData(GL_ARRAY_BUFFER, offset, stream.bytes.size(), stream.bytes.data());
        glVertexAttribPointer(location, stream.components, stream.isColor ? GL_UNSIGNED_BYTE : GL_FLOAT, stream.isColor,
                              0, reinterpret_cast<const void*>(offset));
        glEnableVertexAttribArray(location);
        offset += stream.bytes.size();
    }

    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, data.indices.size() * sizeof(uint32_t), data.indices.data(), usage);
    ++DrawStats::Current().meshUploads;
}

}  // namespace noxa
