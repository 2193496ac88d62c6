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

namespace {

/// The streams that a change can name, in the order of `MeshChange`'s bits and of their attributes.
std::array<Stream, 8> ChangeableStreams(const MeshData& data) {
    return {data.positions, data.normals, data.tangents, data.colors,
            data.uvs[0],    data.uvs[1],  data.uvs[2],   data.uvs[3]};
}

size_t StrideOf(const Stream& stream) {
    return stream.isColor ? sizeof(Color32) : stream.components * sizeof(float);
}

}  // namespace

void GpuMesh::Upload(const MeshData& data) {
    std::vector<Vector4> bones, weights;
    BendingStreams(data, bones, weights);
    const std::array changeable = ChangeableStreams(data);
    const std::pair<GLuint, Stream> bending[] = {{attribute::kBoneIndices, bones}, {attribute::kBoneWeights, weights}};
    // A mesh that comes again is likely to change again, and to grow: it is given room.
    const bool again = std::exchange(m_UploadedBefore, true);
    const GLenum usage = again ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    const auto room = [&](size_t count) { return again ? count + count / 2 : count; };
    m_VertexRoom = room(data.positions.size());
    m_IndexRoom = room(data.indices.size());
    m_Bends = !bones.empty();
    const DriverTime driver;
    size_t total = 0;
    for (size_t index = 0; index < kStreams; ++index) {
        m_Present[index] = !changeable[index].bytes.empty();
        m_Offsets[index] = total;
        if (m_Present[index]) total += m_VertexRoom * StrideOf(changeable[index]);
    }
    const size_t bendingOffset = total;
    for (const auto& [location, stream] : bending) total += stream.bytes.size();

    Bind();
    glBindBuffer(GL_ARRAY_BUFFER, m_Buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, total, nullptr, usage);
    const auto send = [](GLuint location, const Stream& stream, size_t offset) {
        if (stream.bytes.empty()) {
            glDisableVertexAttribArray(location);
            return;
        }
        glBufferSubData(GL_ARRAY_BUFFER, offset, stream.bytes.size(), stream.bytes.data());
        glVertexAttribPointer(location, stream.components, stream.isColor ? GL_UNSIGNED_BYTE : GL_FLOAT, stream.isColor,
                              0, reinterpret_cast<const void*>(offset));
        glEnableVertexAttribArray(location);
    };
    for (size_t index = 0; index < kStreams; ++index) {
        send(attribute::kPosition + index, changeable[index], m_Offsets[index]);
    }
    size_t offset = bendingOffset;
    for (const auto& [location, stream] : bending) {
        send(location, stream, offset);
        offset += stream.bytes.size();
    }

    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Buffers[1]);
    const size_t indexBytes = data.indices.size() * sizeof(uint32_t);
    if (m_IndexRoom == data.indices.size()) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes, data.indices.data(), usage);
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, m_IndexRoom * sizeof(uint32_t), nullptr, usage);
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, indexBytes, data.indices.data());
    }
    ++DrawStats::Current().meshUploads;
}

bool GpuMesh::UploadPart(const MeshData& data, std::span<const MeshChange> changes) {
    if (!m_UploadedBefore || m_Bends || data.positions.size() > m_VertexRoom || data.indices.size() > m_IndexRoom) {
        return false;
    }
    if (!data.bindPoses.empty() && data.boneWeights.size() == data.positions.size()) return false;
    const std::array changeable = ChangeableStreams(data);
    for (size_t index = 0; index < kStreams; ++index) {
        if (m_Present[index] != !changeable[index].bytes.empty()) return false;
    }
    const DriverTime driver;
    Bind();
    for (const MeshChange& change : changes) {
        const size_t first = std::min<size_t>(change.firstVertex, data.positions.size());
        const size_t count = std::min<size_t>(change.vertexCount, data.positions.size() - first);
        if (count == 0) continue;
        glBindBuffer(GL_ARRAY_BUFFER, m_Buffers[0]);
        for (size_t index = 0; index < kStreams; ++index) {
            if (!m_Present[index] || !(change.streams & (1u << index))) continue;
            const size_t stride = StrideOf(changeable[index]);
            glBufferSubData(GL_ARRAY_BUFFER, m_Offsets[index] + first * stride, count * stride,
                            changeable[index].bytes.data() + first * stride);
        }
    }
    for (const MeshChange& change : changes) {
        const size_t firstIndex = std::min<size_t>(change.firstIndex, data.indices.size());
        const size_t indexCount = std::min<size_t>(change.indexCount, data.indices.size() - firstIndex);
        if (indexCount == 0) continue;
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Buffers[1]);
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, firstIndex * sizeof(uint32_t), indexCount * sizeof(uint32_t),
                        data.indices.data() + firstIndex);
    }
    ++DrawStats::Current().meshPartUploads;
    return true;
}

}  // namespace noxa
