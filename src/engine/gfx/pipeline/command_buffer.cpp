/*
 * Records drawing steps as values in one list, in the order of the calls, and recycles the buffers
 * that hold them. `Get` takes a buffer from a pool kept as a service, and the handle's deleter
 * empties it and puts it back, so the memory of its lists serves again.
 */
#include "engine/gfx/pipeline/command_buffer.h"

#include "engine/core/service.h"

namespace noxa {
namespace {

struct SpareBuffers {
    std::vector<std::unique_ptr<CommandBuffer>> all;
};

}  // namespace

CommandBuffer::Pooled CommandBuffer::Get(std::string_view name) {
    auto& spare = Service<SpareBuffers>().all;
    // An empty pool gets a new buffer first, so that there is a last one to take.
    if (spare.empty()) spare.push_back(std::make_unique<CommandBuffer>());
    Pooled buffer(spare.back().release());
    spare.pop_back();
    buffer->m_Name = name;
    return buffer;
}

// The buffer is owned from the start: if the pool is already gone, it is deleted here instead. Its
// name stays until `Get` sets the next.
void CommandBuffer::Return::operator()(CommandBuffer* buffer) const {
    std::unique_ptr<CommandBuffer> owned(buffer);
    owned->Clear();
    if (SpareBuffers* spare = FindService<SpareBuffers>()) spare->all.push_back(std::move(owned));
}

void CommandBuffer::Clear() {
    m_Commands.clear();
    // Only the blocks in use need emptying.
    for (; m_BlockCount > 0; --m_BlockCount) m_Blocks[m_BlockCount - 1].Clear();
}

void CommandBuffer::GetTemporary(PropertyId name, const TargetDescription& description, FilterMode filter) {
    m_Commands.emplace_back(Borrow{name, description, filter});
}

void CommandBuffer::ReleaseTemporary(PropertyId name) {
    m_Commands.emplace_back(GiveBack{name});
}

void CommandBuffer::SetTarget(TargetId color, TargetId depth) {
    m_Commands.emplace_back(Bind{std::move(color), std::move(depth)});
}

void CommandBuffer::ClearTarget(bool depth, bool color, Color background) {
    m_Commands.emplace_back(Wipe{depth, color ? std::optional(background) : std::nullopt});
}

void CommandBuffer::Blit(TargetId source, TargetId destination, Material* material, int pass) {
    m_Commands.emplace_back(Copy{std::move(source), std::move(destination), material, pass});
}

void CommandBuffer::DrawMesh(Mesh& mesh, const Matrix4& toWorld, Material& material, int subMesh, int pass,
                             const PropertyBlock* properties) {
    // The draw keeps an index, -1 for no block, because a growing `m_Blocks` moves its elements.
    // With two of three blocks in use, the copy goes into block 2 and the count becomes 3.
    int block = -1;
    if (properties) {
        if (m_BlockCount == m_Blocks.size()) m_Blocks.emplace_back();
        block = static_cast<int>(m_BlockCount++);
        m_Blocks[block] = *properties;
    }
    m_Commands.emplace_back(Draw{mesh, toWorld, material, subMesh, pass, block});
}

void CommandBuffer::SetGlobalTexture(PropertyId name, TargetId texture) {
    m_Commands.emplace_back(GlobalTexture{name, std::move(texture)});
}

void CommandBuffer::SetGlobalVector(PropertyId name, Vector4 value) {
    m_Commands.emplace_back(GlobalVector{name, value});
}

void CommandBuffer::BeginSample(PropertyId name) {
    m_Commands.emplace_back(Sample{name});
}

void CommandBuffer::EndSample() {
    m_Commands.emplace_back(Sample{});
}

}  // namespace noxa
