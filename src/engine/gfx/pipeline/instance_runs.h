#pragma once

#include <functional>

#include "engine/gfx/pipeline/draw_item.h"

namespace noxa {

/// Gathers neighbours in a sorted run of items that one instanced draw can take: the same band, mesh and sub-mesh,
/// materials that allow instancing and draw alike but for the values that their shader takes from each instance
/// (its `#instanced` lines), blocks alike in the same way, bones of one count, and the same side out. Such a stretch
/// of neighbours is drawn by state, as their band allows: in lots that the engine adds the same to, each where its
/// first member stood. Each instance brings its own placement, bones and instanced values. It keeps its memory from
/// call to call.
class InstanceRuns {
public:
    InstanceRuns() = default;
    InstanceRuns(const InstanceRuns&) = delete;
    InstanceRuns& operator=(const InstanceRuns&) = delete;

    /// The most instances in one draw.
    static constexpr size_t kMostInstances = 1023;

    /// The items as they are to be drawn, good until the next call: each run in place of its members. `alike` says
    /// whether the engine adds the same to two items' draws.
    std::span<const DrawItem* const> Gather(
        std::span<const DrawItem* const> items,
        const std::function<bool(const DrawItem& first, const DrawItem& item)>& alike,
        const std::function<bool(const DrawItem& item)>& mayInstance = {});

private:
    /// What a material's shader allows: its effective shader, whether it has an instanced variant, and whether that
    /// one also bends by bones.
    struct Shaders {
        Shader* shader = nullptr;
        bool instanced = false;
        bool skinned = false;
    };
    /// Whether the item, apart from its material's shader, may be an instance.
    static bool MayInstanceAlone(const DrawItem& item);
    static Shaders ShadersOf(const Material& material);
    static bool ShaderAllows(const Shaders& shaders, const DrawItem& item);
    static bool Fits(const DrawItem& first, const DrawItem& item, std::span<const InstancedValue> instanced);
    void AddRow(const DrawItem& item, const Shader& shader, std::span<const InstancedValue> values);

    struct Run {
        const DrawItem* firstItem;
        size_t drawn;  // Its place in `m_Drawn`.
        size_t first;  // Its first instance.
        size_t count;
        size_t texels;  // In each row.
        Bounds bounds;  // Around all of its members.
    };
    std::vector<const DrawItem*> m_Drawn;
    std::vector<const DrawItem*> m_Waiting;  // Of a stretch of neighbours, those not yet in a draw.
    std::vector<const DrawItem*> m_Members;
    std::vector<Run> m_Runs;
    std::vector<DrawItem> m_RunItems;
    std::vector<Matrix4> m_Placements;
    std::vector<Vector4> m_Rows;
};

}  // namespace noxa
