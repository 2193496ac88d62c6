/*
 * Feeds the uniform blocks that shaders share by name. `Declare` gives each block an index, which
 * is also its binding point, so blocks must keep their places in the list. Each has two buffers,
 * one for the global values and one for a draw's own. `Refresh` packs the globals in memory, and
 * `Send` uploads what has changed and binds the buffer that the draw needs, so `Refresh` must come
 * first for new globals to be seen.
 */
#include "engine/gfx/device/uniform_blocks.h"

#include <GLES3/gl3.h>

#include <cstring>

#include "engine/core/error.h"

namespace noxa {

// An array of three matrices takes twelve vectors; three floats still take three, one for each.
uint32_t BlockMember::Vectors() const {
    return count * (type == GL_FLOAT_MAT4 ? 4 : 1);
}

void BlockMember::Write(std::span<const Vector4> values, Vector4 fallback, std::span<std::byte> block) const {
    // Elements beyond the values given take the fallback.
    const auto at = [&](uint32_t vector) { return vector < values.size() ? values[vector] : fallback; };
    const auto put = [&](uint32_t where, const void* bytes, size_t size) {
        std::memcpy(block.data() + where, bytes, size);
    };
    for (uint32_t element = 0; element < count; ++element) {
        const uint32_t start = offset + element * arrayStride;
        switch (type) {
            case GL_FLOAT_MAT4:
                // Element 1 of a matrix array takes values 4 to 7, one for each column.
                for (uint32_t column = 0; column < 4; ++column) {
                    const Vector4 value = at(element * 4 + column);
                    put(start + column * matrixStride, &value.x, sizeof(Vector4));
                }
                break;
            case GL_INT:
            case GL_BOOL: {
                // The shader reads these bytes as an integer, so the float must be converted, not
                // copied.
                const int32_t value = TruncateToInt(at(element).x);
                put(start, &value, sizeof(value));
                break;
            }
            default: {
                const Vector4 value = at(element);
                // Only the type's own components are written: in std140 a float may sit in the
                // last four bytes after a vec3, and a full vector would overwrite it.
                const size_t width = type == GL_FLOAT ? 1 : type == GL_FLOAT_VEC2 ? 2 : type == GL_FLOAT_VEC3 ? 3 : 4;
                put(start, &value.x, width * sizeof(float));
            }
        }
    }
}

// The context must still be current here.
UniformBlocks::~UniformBlocks() {
    for (const Block& block : m_Blocks) {
        glDeleteBuffers(1, &block.shared);
        glDeleteBuffers(1, &block.own);
    }
}

unsigned UniformBlocks::Declare(const std::string& name, uint32_t size, std::span<const BlockMember> members) {
    const auto known = std::ranges::find(m_Blocks, name, &Block::name);
    if (known != m_Blocks.end()) {
        // A member that one program leaves out, as it reads it nowhere, still has its place.
        for (const BlockMember& member : members) {
            const auto same = std::ranges::find(known->members, member.id, &BlockMember::id);
            if (same == known->members.end())
                known->members.push_back(member);
            else if (*same != member)
                throw Error("The uniform block " + name + " lies otherwise than in another shader: declare it std140");
        }
        if (known->values.size() != size)
            throw Error("The uniform block " + name + " lies otherwise than in another shader: declare it std140");
        // No revision is expected to have this number, so the next `Refresh` packs the block
        // again, with the members just added.
        known->revision = ~uint64_t(0);
        return unsigned(known - m_Blocks.begin());
    }
    GLint bindings = 0;
    glGetIntegerv(GL_MAX_UNIFORM_BUFFER_BINDINGS, &bindings);
    // Binding points count from 0: with a limit of 24, the last block gets 23.
    if (std::ssize(m_Blocks) >= bindings) throw Error("More uniform blocks than the device binds: " + name);
    Block& block = m_Blocks.emplace_back();
    block.name = name;
    block.members.assign(members.begin(), members.end());
    block.values.resize(size);
    glGenBuffers(1, &block.shared);
    glGenBuffers(1, &block.own);
    for (const unsigned buffer : {block.shared, block.own}) {
        glBindBuffer(GL_UNIFORM_BUFFER, buffer);
        // Both buffers get their full size here, so that later uploads can replace the contents
        // without allocating.
        glBufferData(GL_UNIFORM_BUFFER, GLsizeiptr(size), block.values.data(), GL_DYNAMIC_DRAW);
    }
    const auto binding = unsigned(m_Blocks.size() - 1);
    glBindBufferBase(GL_UNIFORM_BUFFER, binding, block.shared);
    return binding;
}

void UniformBlocks::Refresh(unsigned index, const PropertyBlock& globals) {
    Block& block = m_Blocks[index];
    if (std::exchange(block.revision, globals.Revision()) == globals.Revision()) return;
    // Within a frame the globals change a few times for each view; each time all the members are looked up again.
    thread_local std::vector<std::byte> fresh;
    // Bytes between members are zero in both copies, so the comparison below sees nothing but
    // changed values.
    fresh.assign(block.values.size(), std::byte{});
    for (const BlockMember& member : block.members) member.Write(globals.GetVectorArray(member.id), {}, fresh);
    if (fresh != block.values) {
        block.values.swap(fresh);
        // The upload waits for `Send`, so globals that no draw reads cost none.
        block.written = false;
    }
}

void UniformBlocks::Upload(unsigned buffer, std::span<const std::byte> bytes) {
    // This changes the general binding, not the numbered ones that `ownBound` keeps track of.
    glBindBuffer(GL_UNIFORM_BUFFER, buffer);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, GLsizeiptr(bytes.size()), bytes.data());
}

void UniformBlocks::Send(unsigned index, std::span<const std::byte> own) {
    Block& block = m_Blocks[index];
    if (!own.empty()) {
        // Draws in a row with equal values share one upload.
        if (!std::ranges::equal(own, block.ownValues)) {
            block.ownValues.assign(own.begin(), own.end());
            Upload(block.own, own);
        }
        if (!std::exchange(block.ownBound, true)) glBindBufferBase(GL_UNIFORM_BUFFER, index, block.own);
        return;
    }
    if (!std::exchange(block.written, true)) Upload(block.shared, block.values);
    // Binds only on a switch: after two draws with their own values, the first with the globals
    // binds the shared buffer again, and the next one binds nothing.
    if (std::exchange(block.ownBound, false)) glBindBufferBase(GL_UNIFORM_BUFFER, index, block.shared);
}

}  // namespace noxa
