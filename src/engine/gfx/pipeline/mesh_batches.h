#pragma once

#include <functional>
#include <unordered_map>

#include "engine/gfx/pipeline/draw_item.h"

namespace noxa {

/// Gathers a sorted run of items into groups that each go to the device in one draw: small meshes with the same
/// material, equal blocks and the same streams, joined in world space. An item joins an earlier group only if nothing
/// that is drawn between the two covers any of its screen, so the picture is the one that drawing the items one by one
/// in their order gives. It keeps its memory, and the pools of vertices that it joins into, from run to run.
class MeshBatches {
public:
    MeshBatches() = default;
    ~MeshBatches();
    MeshBatches(const MeshBatches&) = delete;
    MeshBatches& operator=(const MeshBatches&) = delete;

    /// A mesh of at most so many vertices is small.
    static constexpr int kSmallMesh = 512;

    /// Only small meshes, readable and not mirrored, that `mayJoin` allows share a draw, and only with a group whose
    /// first item `alike` finds drawn as they are, with what the engine adds. `worldToClip` says where an item lands
    /// on the screen. Without `worldToClip` the order of the draws decides nothing, as for depth alone.
    void Gather(std::span<const DrawItem* const> items, const std::function<bool(const DrawItem&)>& mayJoin,
                const std::function<bool(const DrawItem& first, const DrawItem& item)>& alike,
                const std::optional<Matrix4>& worldToClip);
    /// Each group in its order: an item as it was, or one that stands for a group, with the pool's mesh and the
    /// group's sub-mesh of it, and the first member's other parts. The pools are brought up to date before the first
    /// draw, so that no draw of a pass finds its mesh changed after an earlier one.
    void Draw(const std::function<void(const DrawItem& item)>& draw);

    /// Whether the item may be joined with others: small, readable, not instanced, bent or mirrored.
    static bool IsSmall(const DrawItem& item);
    /// Whether the item's mesh is empty, so that drawing it or leaving it out comes to the same.
    static bool DrawsNothing(const DrawItem& item);
    /// Whether two blocks hold the same values; no block is an empty one.
    static bool SameValues(const PropertyBlock* a, const PropertyBlock* b);

private:
    struct Member {
        const DrawItem* item;
        Rect area;         // On the screen, in clip space: conservative, from its bounds.
        uint32_t streams;  // Those that its mesh has besides the positions, one bit each, if it may be joined.
    };
    struct Group {
        uint32_t first;  // Its members are linked through `m_Next`, from `first` to `last`.
        uint32_t last;
        uint32_t count;
        uint32_t vertices;
        Rect area;      // Around all of its members.
        Bounds bounds;  // Around all of its members, in the world, taken while their items are at hand.
        bool joinable;
        uint32_t pool = 0;  // Where a group of several is drawn from: the pool, and its part of the pool's indices.
        uint32_t part = 0;
        uint32_t slots = 0;  // Where its members' slots begin in `m_Order`.
    };

    static bool Fits(const Member& first, const Member& member);
    bool Covers(const Group& group, const Rect& area) const;

    /// The vertices of the joined draws of one pass whose members have the same streams, in world space. Each member
    /// keeps its slot in it for good, whichever group it falls into and wherever the sort puts it, and its slot is
    /// written only when its mesh or its placement changed. The pass's groups are runs of the pool's indices, one
    /// sub-mesh each, in the order of their draws: when the crowd changes its order, only the indices change.
    struct Slot {
        const Mesh* mesh;
        int32_t meshId;  // So that another mesh in the same place in memory is not taken for it.
        uint32_t revision;
        int subMesh;
        Matrix4 placement;
        uint32_t firstVertex;
        uint32_t vertexCount;
        uint32_t firstIndex;  // Where its indices stood in the pool's last indices; none if it took no part.
        // Its member's indices, already pointing at its vertices, in `Pool::ownIndices`: a draw copies them whole.
        uint32_t ownFirst;
        uint32_t ownCount;
        uint32_t ownRoom;
        int lastUsed;            // The frame in which a draw last took it.
        uint32_t takenIn;        // The gathering that took it last, so that no two members of one take the same.
        uint32_t writtenIn;      // The gathering that last wrote it whole, so that its indices go again too.
        uint32_t indexedIn = 0;  // The gathering whose indices `firstIndex` tells of.
    };
    struct Pool {
        Ref<Mesh> mesh;
        size_t pass = 0;       // Of those of a frame that gather, the one that it serves.
        uint32_t streams = 0;  // Those that its members have, one bit each.
        int lastUsed = 0;      // The frame of its last draw.
        int sweptFrame = -1;
        uint32_t usedIn = 0;     // The gathering that last drew from it.
        uint32_t parts = 0;      // Groups of that gathering that it serves.
        uint32_t indexedIn = 0;  // The gathering that last wrote its indices.
        std::vector<Slot> slots;
        std::unordered_multimap<const Mesh*, uint32_t> slotOf;
        std::vector<uint32_t> spare;  // Slots that no member has taken for `kKeptFrames` frames.
        std::vector<uint32_t> ownIndices;
        size_t ownUnused = 0;  // Of `ownIndices`, left behind by slots that needed more room.
    };

    static constexpr int kKeptFrames = 30;
    static constexpr size_t kMostPools = 1024;
    void LetGoOfUnused();
    /// The pool of this pass for members with those streams, made if there is none.
    uint32_t PoolFor(uint32_t streams);
    /// Lets a member that has not come back for a while give up its slot, and starts afresh when most of the pool
    /// lies unused.
    void Sweep(Pool& pool);
    /// Brings the pool's vertices up to the groups' members, and their parts of its indices up to their order.
    void JoinAll();
    /// The member's slot, written as far as it changed.
    uint32_t SlotFor(Pool& pool, const DrawItem& item);
    void WriteIndices(Pool& pool, uint32_t poolIndex);
    /// Keeps the indices of the slot's new member, pointing at the slot's vertices.
    static void KeepOwnIndices(Pool& pool, Slot& slot, const DrawItem& item);
    const DrawItem& Join(const Group& group);

    std::vector<Member> m_Members;
    std::vector<uint32_t> m_Next;
    std::vector<Group> m_Groups;
    std::vector<Pool> m_Pools;
    /// The passes of a frame that gather, in their order, which is the same from frame to frame.
    size_t m_Pass = 0;
    int m_PassFrame = -1;
    uint32_t m_Gathering = 0;
    std::vector<uint32_t> m_Order;      // The members' slots, group by group.
    std::vector<uint32_t> m_UsedPools;  // By this gathering.
    int m_SweptFrame = -1;
    DrawItem m_JoinedItem;
};

}  // namespace noxa
