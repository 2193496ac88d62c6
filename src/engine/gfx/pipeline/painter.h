#pragma once

#include "engine/core/pool.h"
#include "engine/gfx/device/gpu_program.h"
#include "engine/gfx/pipeline/draw_item.h"

namespace noxa {

class Device;
struct DrawStats;

/// Turns items into draw calls: it chooses the passes, the variant and the state, and counts what it draws, with or
/// without a device. Make one for each run of draws, within which no texture, mesh, shader or shader value may change
/// except through the draws' own blocks and extras.
class Painter {
public:
    explicit Painter(bool invertCulling = false);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    /// The enabled passes with one of the tags. Answers whether the shader has such a pass, enabled or not.
    bool DrawTagged(const DrawItem& item, std::span<const PropertyId> tags, const DrawExtras& extras);
    /// One pass by its index, or with -1 each in turn.
    void DrawPasses(const DrawItem& item, int pass, const DrawExtras& extras);
    /// Whether `DrawTagged` would draw anything of the material at all.
    static bool DrawsTagged(const Material& material, std::span<const PropertyId> tags);

private:
    static Shader& ShaderOf(const Material& material);
    void DrawPass(const DrawItem& item, Shader& shader, int pass, const DrawExtras& extras);
    void DrawOneByOne(const DrawItem& item, Shader& shader, int pass, const DrawExtras& extras);
    void DrawBentOnProcessor(const DrawItem& item, Shader& shader, int pass, const DrawExtras& extras);

    /// What the last draw on the device chose. A run of draws tends to repeat it, for the same material and pass.
    struct Choice {
        const Material* material = nullptr;
        const Shader* shader = nullptr;
        int pass = -1;
        const PropertyBlock* properties = nullptr;
        uint64_t propertiesRevision = 0;
        bool bends = false;
        GpuProgram* program = nullptr;
        RenderState state;
        // What the extras took from the state, which the next draw must take alike.
        std::optional<StencilState> stencil;
        bool writesColor = true, testsDepth = true, cullsFaces = true;
    };

    /// The pass's state with the values that it takes from them, for values that have been seen in this run before
    /// as they were then: their revisions tell.
    RenderState BoundStateOf(const ShaderPass& pass, const ValueSources& values);
    /// Whether the extras' values take part in the state of the pass.
    static bool DecideState(const ShaderPass& pass, const DrawExtras& extras);
    bool RepeatsChoice(const DrawItem& item, const Shader& shader, int pass, const DrawExtras& extras) const;

    Device* m_Device;
    Choice m_Choice;
    // Of the extras, which take part in the choice of the variant. A painter lives for a run of draws, and its list
    // borrows the memory of the painters before it.
    ScratchList<PropertyId> m_ChoiceKeywords;
    bool m_AddedValues = false;  // Whether the extras of the last draw had values.
    struct BoundKey {
        bool operator==(const BoundKey&) const = default;

        const ShaderPass* pass;
        std::array<uint64_t, ValueSources::kCount> revisions;
    };
    struct KnownState {
        BoundKey key;
        RenderState state;
    };
    // A painter lives for one pass or less, and allocates nothing for them: the first `m_BoundCount` are kept, and
    // the oldest gives way once all are.
    std::array<KnownState, 16> m_BoundStates;
    size_t m_BoundCount = 0;
    size_t m_NextBound = 0;
    DrawStats& m_Stats;
    const PropertyBlock& m_Globals;
    const KeywordSet& m_GlobalKeywords;
    bool m_InvertCulling;
};

}  // namespace noxa
