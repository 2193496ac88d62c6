#pragma once

#include <array>
#include <vector>

#include "engine/gfx/cameras/occlusion_buffer.h"
#include "engine/gfx/pipeline/draw_item.h"
#include "engine/scene/layers.h"

namespace noxa {

struct QueueRange {
    static const QueueRange opaque, transparent, all;

    int lowest = 0;
    int highest = render_queue::kLast;
};
inline constexpr QueueRange QueueRange::opaque{0, render_queue::kLastOpaque};
inline constexpr QueueRange QueueRange::transparent{render_queue::kLastOpaque + 1, render_queue::kLast};
inline constexpr QueueRange QueueRange::all{};

/// Both go by sorting layer, sorting order and queue first.
enum class DrawOrder { ByState, FarToNear };

/// What one camera has to draw: renderers, queued meshes and canvases. It keeps its memory from camera to camera.
class VisibleSet {
public:
    /// Whatever lies in one of `shadowVolumes` and in `shadowReach` is kept as a caster, seen or not. With the
    /// camera's occlusion culling, what the largest solid renderers in view hide is left out; `invertCulling` says
    /// which side of them shows.
    void Cull(const Camera& camera, const Frustum& view, std::span<const Frustum> shadowVolumes,
              const Frustum& shadowReach, bool invertCulling = false);
    /// Takes the overlay canvases instead.
    void CollectOverlays();
    void Clear();

    /// Good until the next call.
    std::span<const DrawItem* const> Sorted(QueueRange queues, LayerMask layers, DrawOrder order);
    std::span<const DrawItem> Casters() const { return m_Casters; }

private:
    struct Placement {
        int sortingLayerId = 0;
        int sortingOrder = 0;
    };
    /// What sorting reads of an item, told while culling has its material and mesh at hand, so that sorting reads
    /// these alone.
    struct Ranking {
        uint64_t band;
        uint64_t state;  // The order by state within the band.
        float distance;
        int queue;
        int layer;
        uint64_t tie;  // What decides between items that all else ranks alike: see `TieOf`.
    };
    struct SortKey {
        auto operator<=>(const SortKey&) const = default;

        uint64_t band;
        uint64_t within;
        uint64_t tie;
        uint32_t item;
    };
    struct Verdict {
        bool seen, casts;
    };
    struct Occluder {
        const Mesh* mesh;
        Matrix4 toWorld;
        float share;  // Of the view's height, roughly.
    };
    /// One occluder as the occlusion buffer has it: what it depends on of the mesh and where it stands.
    struct OccluderStamp {
        bool operator==(const OccluderStamp&) const = default;

        int32_t mesh;
        uint32_t revision;
        Matrix4 toWorld;
    };
    /// The order that one query had last time. Frames tend to repeat, and mending a nearly right order is cheaper than
    /// sorting.
    struct KnownOrder {
        const Camera* camera = nullptr;
        QueueRange queues;
        LayerMask layers;
        DrawOrder order = DrawOrder::ByState;
        std::vector<uint32_t> keys;  // Positions in `m_Keys`, sorted.
    };

    Verdict Judge(const Bounds& bounds, int layer, ShadowCastingMode casting) const;
    bool IsNearEnough(const Bounds& bounds, int layer) const;
    /// None if the camera leaves the renderer out for its level of detail.
    std::optional<float> LodFadeOf(const Renderer& renderer) const;
    void AddRenderer(Renderer& renderer, int layer);
    void ConsiderOccluder(const Renderer& renderer, const Renderer::Geometry& geometry, const Bounds& bounds);
    void LeaveOutHidden(bool invertCulling);
    void AddQueuedMeshes();
    void AddCanvases();
    void Add(const DrawItem& item, Verdict verdict, Placement placement, int queue, uint64_t tie);
    void SortKeys(QueueRange queues, LayerMask layers, DrawOrder order);

    const Camera* m_Camera = nullptr;
    Frustum m_View;
    std::span<const Frustum> m_ShadowVolumes;
    Frustum m_ShadowReach;
    Vector3 m_Eye;
    Vector3 m_Forward;
    float m_TanHalfView = 1;
    bool m_UsesOcclusion = false;
    std::vector<Occluder> m_Occluders;
    std::vector<Renderer*> m_Candidates;  // Those on the camera's layers, with their layers beside them.
    std::vector<uint8_t> m_CandidateLayers;
    /// A picture and what it was filled with. It serves again while the view, its side, and every occluder's mesh,
    /// revision and placement stay the same.
    struct OcclusionPicture {
        OcclusionBuffer buffer;
        Matrix4 view{0};
        bool mirrored = false;
        std::vector<OccluderStamp> by;
    };
    /// One for each of the views that a frame draws, as a mirror's beside the main camera's, so that they do not take
    /// each other's place every frame.
    std::array<OcclusionPicture, 4> m_Pictures;
    size_t m_NextPicture = 0;
    std::vector<OccluderStamp> m_Stamps;
    uint64_t m_CullCount = 0;
    int m_Frame = 0;

    DrawItem m_Scratch;
    std::vector<DrawItem> m_Items;
    std::vector<Ranking> m_Rankings;  // One for each item, in the same order.
    std::vector<DrawItem> m_Casters;
    std::vector<SortKey> m_Keys;
    std::array<KnownOrder, 8> m_KnownOrders;
    size_t m_NextKnownOrder = 0;
    std::vector<const DrawItem*> m_Sorted;
    CanvasQueue m_Canvases;
};

}  // namespace noxa
