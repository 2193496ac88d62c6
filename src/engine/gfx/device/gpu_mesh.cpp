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
    glBindVertexArray(m_VertexArray);
}

void GpuMesh::Upload(const MeshData& data) {
    // In the order of their attributes.
    const Stream streams[] = {data.positions, data.normals, data.tangents, data.colors,
                              data.uvs[0],    data.uvs[1],  data.uvs[2],   data.uvs[3]};
    const GLenum usage = std::exchange(m_UploadedBefore, true) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    const DriverTime driver;
    size_t total = 0;
    for (const Stream& stream : streams) total += stream.bytes.size();

    Bind();
    glBindBuffer(GL_ARRAY_BUFFER, m_Buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, total, nullptr, usage);
    size_t offset = 0;
    for (GLuint location = 0; location < std::size(streams); ++location) {
        const Stream& stream = streams[location];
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
