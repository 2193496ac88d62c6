#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/gfx/shading/property_block.h"

namespace noxa {

/// Where a value lies in a uniform block, as the driver lays the block out.
struct BlockMember {
    bool operator==(const BlockMember&) const = default;

    PropertyId id;
    unsigned type;
    uint32_t offset;  // In bytes, as all below.
    uint32_t arrayStride;
    uint32_t matrixStride;
    uint32_t count;  // Elements.

    /// How many of a block's vectors it takes: four for each matrix.
    uint32_t Vectors() const;
    /// Writes the values as a uniform of its type would take them, `fallback` past their end.
    void Write(std::span<const Vector4> values, Vector4 fallback, std::span<std::byte> block) const;
};

/// The uniform blocks that programs declare, each in one buffer that every program which declares it reads: a block's
/// members are globals, which the device takes from the globals again only when their revision has changed, and writes
/// to the buffer only when they differ from what it holds. So a value that many draws share is neither looked up nor
/// sent by each program. `noxa/core.glsl` declares the engine's values for a view so.
///
/// A draw whose own blocks or material give a member draws with a second buffer of the block, which holds those.
class UniformBlocks {
public:
    UniformBlocks() = default;
    ~UniformBlocks();
    UniformBlocks(const UniformBlocks&) = delete;
    UniformBlocks& operator=(const UniformBlocks&) = delete;

    /// The block's index, which is its binding point. Throws `Error` if another program declared a block of the name
    /// that lies otherwise, as only std140 blocks lie alike in every program.
    unsigned Declare(const std::string& name, uint32_t size, std::span<const BlockMember> members);
    /// Takes the globals' values again if their revision has changed since.
    void Refresh(unsigned block, const PropertyBlock& globals);
    /// What the shared buffer holds, as of the latest `Refresh`.
    std::span<const std::byte> Values(unsigned block) const { return m_Blocks[block].values; }
    /// Calls into the driver only: brings the shared buffer up to date and binds it, or, given the bytes of the whole
    /// block, binds the second buffer with those.
    void Send(unsigned block, std::span<const std::byte> own = {});

private:
    struct Block {
        std::string name;
        std::vector<BlockMember> members;  // The union of what the programs that declare it read.
        std::vector<std::byte> values;
        std::vector<std::byte> ownValues;  // What the second buffer holds.
        uint64_t revision = ~uint64_t(0);
        bool written = false;   // Whether the shared buffer has `values`.
        bool ownBound = false;  // Whether the second buffer is bound in its place.
        unsigned shared = 0, own = 0;
    };

    static void Upload(unsigned buffer, std::span<const std::byte> bytes);

    std::vector<Block> m_Blocks;
};

}  // namespace noxa
