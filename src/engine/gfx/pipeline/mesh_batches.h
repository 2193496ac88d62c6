#pragma once

#include <functional>
#include <unordered_map>

#include "engine/gfx/pipeline/draw_item.h"

namespace noxa {

/// Gathers a sorted run of items into groups that each go to the device in one draw: small meshes with the same
/// material, equal blocks and the same streams, joined in world space. An item joins an earlier group only if nothing
/// that is drawn between the two covers any of its screen, so the picture is the one that drawing the items one by one
/// in their order gives. It keeps its memory, and its joined meshes, from run to run.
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
    /// Each group in its order: an item as it was, or one that stands for a group, with the joined mesh and the first
    /// member's other parts.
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
        Rect area;  // On the screen, in clip space: conservative, from its bounds.
    };
    struct Group {
        uint32_t first;  // Its members are linked through `m_Next`, from `first` to `last`.
        uint32_t last;
        uint32_t count;
        uint32_t vertices;
        Rect area;  // Around all of its members.
        bool joinable;
    };

    static bool Fits(const DrawItem& group, const DrawItem& item);
    bool Covers(const Group& group, const Rect& area) const;
    const DrawItem& Join(const Group& group, size_t index);

    std::vector<Member> m_Members;
    std::vector<uint32_t> m_Next;
    std::vector<Group> m_Groups;
    /// A joined mesh. Each member that it took keeps a slot of vertices in it, which stays where it is while the
    /// members come and go and change places; the indices give the order of the draw. So a crowd that moves or
    /// changes its order rewrites only the vertices of those that moved and the indices, and sends only those. One
    /// that no draw has used for `kKeptFrames` frames is let go, so that what a scene left behind does not stay alive
    /// after it.
    struct Slot {
        const Mesh* mesh;
        int32_t meshId;  // So that another mesh in the same place in memory is not taken for it.
        uint32_t revision;
        int subMesh;
        Matrix4 placement;
        uint32_t firstVertex;
        uint32_t vertexCount;
        uint32_t firstIndex;  // Where its indices stand among those of the last draw; none if it took no part.
        // Its member's indices, already pointing at its vertices, in `Joined::ownIndices`: a draw copies them whole.
        uint32_t ownFirst;
        uint32_t ownCount;
        uint32_t ownRoom;
        bool taken;    // By a member of the group that is being joined.
        bool written;  // Whole, for that group, so that its indices must be written again too.
    };
    struct Joined {
        Ref<Mesh> mesh;
        int lastUsed = 0;             // The frame of its last draw.
        size_t pass = 0;              // Of those of a frame that gather, the one that it serves.
        std::vector<Slot> slots;      // In the order of their vertices.
        std::vector<uint32_t> order;  // The slots of the last group that it was joined for, in the order of the draw.
        std::vector<uint32_t> ownIndices;
        size_t ownUnused = 0;  // Of `ownIndices`, left behind by slots that needed more room.
        std::unordered_multimap<const Mesh*, uint32_t> slotOf;
    };

    static constexpr int kKeptFrames = 30;
    static constexpr size_t kMostJoined = 1024;
    void LetGoOfUnused();
    /// Whether the mesh says that it was last placed in that slot of that joined mesh.
    bool IsPlacedIn(const Mesh& mesh, uint32_t joined, uint32_t slot) const;
    /// Whether the joined mesh holds the group's members as they are now, in their order.
    bool Holds(const Joined& joined, const Group& group) const;
    /// The one that holds the group, or failing that one that no draw of this frame has used yet, which holds as
    /// many of its members as can be found.
    Joined& JoinedFor(const Group& group, size_t hint);
    /// Brings the joined mesh up to the group, and sends the device only what that changed.
    void Update(Joined& joined, const Group& group);
    /// Keeps the indices of the slot's new member, pointing at the slot's vertices.
    static void KeepOwnIndices(Joined& joined, Slot& slot, const DrawItem& item);
    std::vector<Joined> m_Joined;
    /// The passes of a frame that gather, in their order, which is the same from frame to frame, and for each the
    /// joined mesh that last took each member, where the member's mesh no longer says so.
    size_t m_Pass = 0;
    int m_PassFrame = -1;
    std::vector<std::unordered_map<const Mesh*, uint32_t>> m_Homes;
    std::vector<uint32_t> m_Votes;
    std::vector<uint32_t> m_Order;
    int m_SweptFrame = -1;
    DrawItem m_JoinedItem;
};

}  // namespace noxa
