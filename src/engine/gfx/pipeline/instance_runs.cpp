/*
 * Turns a sorted list of draw items into a shorter one, where items that one instanced draw can
 * take are replaced by a single item. `Gather` first finds stretches of neighbours that each fit
 * the first of them, then splits each stretch into lots by the caller's `alike`. For each lot
 * `AddRow` appends a placement to one shared list and a row of texels to another. Only after the
 * last lot are the merged items built, as they hold spans into those lists. Items that stay alone
 * pass through as the same pointers.
 */
#include "engine/gfx/pipeline/instance_runs.h"

#include <ranges>

#include "engine/gfx/device/gpu_program.h"
#include "engine/gfx/device/graphics_info.h"
#include "engine/gfx/resources/mesh.h"

namespace noxa {
namespace {

const PropertyId kInstancingOn("INSTANCING_ON");

Shader* ShaderOf(const DrawItem& item) {
    Shader* shader = item.material ? item.material->GetShader() : nullptr;
    return shader ? &shader->Effective() : nullptr;
}

/// Whether two blocks hold the same values but for those of `except`; no block is an empty one.
bool SameValuesBut(const PropertyBlock* a, const PropertyBlock* b, std::span<const InstancedValue> except) {
    // Blocks of one revision hold the same values.
    if (a == b || (a && b && a->Revision() != 0 && a->Revision() == b->Revision())) return true;
    // Stands in for a null block, so that null and an empty block compare equal.
    static const PropertyBlock kEmpty;
    const PropertyBlock& left = a ? *a : kEmpty;
    const PropertyBlock& right = b ? *b : kEmpty;
    // Entries of `except` are skipped on both sides, so a block that sets an instanced value still
    // matches one that lacks it.
    const auto counted = [&](const PropertyBlock::Entry& entry) {
        return std::ranges::find(except, entry.id, &InstancedValue::id) == except.end();
    };
    auto leftEntries = left.Entries() | std::views::filter(counted);
    auto rightEntries = right.Entries() | std::views::filter(counted);
    // Entries are paired by position: the same ones in another order count as different.
    auto other = rightEntries.begin();
    for (const PropertyBlock::Entry& entry : leftEntries) {
        if (other == rightEntries.end()) return false;
        const PropertyBlock::Entry& match = *other++;
        if (entry.id != match.id || entry.kind != match.kind || entry.count != match.count) return false;
        const bool same = entry.kind == PropertyBlock::Kind::Texture
                              ? left.TextureOf(entry) == right.TextureOf(match)
                              : std::ranges::equal(left.VectorsOf(entry), right.VectorsOf(match));
        if (!same) return false;
    }
    // Entries left over on the right are a difference too: {a} against {a, b} passes the loop and
    // fails here.
    return other == rightEntries.end();
}

void PrefetchBones(const DrawItem& item) {
    constexpr size_t kLine = 64;
    const auto* bytes = reinterpret_cast<const char*>(item.bones.data());
    for (size_t offset = 0; offset < item.bones.size_bytes(); offset += kLine) __builtin_prefetch(bytes + offset);
}

// A negative determinant turns the triangles' winding over. A scale of (-1, 1, 1) gives -1 and is
// mirrored; (-1, -1, 1) gives 1 and is not.
bool IsMirrored(const Matrix4& matrix) {
    return glm::determinant(glm::mat3(matrix)) < 0;
}

}  // namespace

bool InstanceRuns::MayInstanceAlone(const DrawItem& item) {
    return item.mesh && item.material && item.instances.empty() && !item.queued && !item.canvas && item.lodFade == 0 &&
           !item.lightmapped && !item.surplus && item.bones.size() <= shader_ids::kMostBones;
}

// `skinned` is never true without `instanced`, and a material without a shader gets false for
// both.
InstanceRuns::Shaders InstanceRuns::ShadersOf(const Material& material) {
    Shader* shader = material.GetShader();
    if (shader) shader = &shader->Effective();
    const bool instanced = shader && material.enableInstancing && shader->VariantOf(kInstancingOn);
    return {shader, instanced, instanced && shader->VariantOf(shader_ids::kSkinningKeyword)};
}

bool InstanceRuns::ShaderAllows(const Shaders& shaders, const DrawItem& item) {
    return shaders.instanced && (item.bones.empty() || shaders.skinned);
}

// Both items must have passed `MayInstanceAlone`, since their materials are dereferenced
// unchecked. Equal bone counts also keep the rows of one run equally long, which `Gather` relies
// on when it divides them.
bool InstanceRuns::Fits(const DrawItem& first, const DrawItem& item, std::span<const InstancedValue> instanced) {
    return item.band == first.band && item.mesh == first.mesh && item.subMesh == first.subMesh &&
           item.bones.size() == first.bones.size() && IsMirrored(item.toWorld) == IsMirrored(first.toWorld) &&
           item.receivesShadows == first.receivesShadows && item.usesLightProbes == first.usesLightProbes &&
           item.usesReflectionProbes == first.usesReflectionProbes &&
           item.castsFromBothSides == first.castsFromBothSides &&
           item.material->DrawsAlike(*first.material, instanced) &&
           SameValuesBut(first.properties, item.properties, instanced);
}

// A row is four texels for each bone, then the instanced values in the shader's order. Two bones
// and values of 1 and 4 texels make 8 + 5 = 13.
void InstanceRuns::AddRow(const DrawItem& item, const Shader& shader, std::span<const InstancedValue> values) {
    m_Placements.push_back(item.toWorld);
    // A bone's four columns are its four texels, as the matrices lie in memory.
    static_assert(sizeof(Matrix4) == 4 * sizeof(Vector4));
    // They are copied straight in, not written twice over as a resize and a copy would.
    if (!item.bones.empty()) {
        const auto* texels = reinterpret_cast<const Vector4*>(item.bones.data());
        m_Rows.insert(m_Rows.end(), texels, texels + 4 * item.bones.size());
    }
    const ValueSources sources(
        {item.properties, nullptr, &item.material->Values(), &shader.Defaults(), &Shader::Globals()});
    for (const InstancedValue& value : values) {
        const std::span<const Vector4> given = sources.Numbers(value.id);
        // Missing texels become zero and surplus ones are dropped, so that the row's length
        // depends on the declaration alone, not on what was given.
        for (int texel = 0; texel < value.texels; ++texel)
            m_Rows.push_back(texel < std::ssize(given) ? given[texel] : Vector4(0));
    }
}

std::span<const DrawItem* const> InstanceRuns::Gather(
    std::span<const DrawItem* const> items,
    const std::function<bool(const DrawItem& first, const DrawItem& item)>& alike,
    const std::function<bool(const DrawItem& item)>& mayInstance) {
    m_Drawn.clear();
    m_Runs.clear();
    m_Placements.clear();
    m_Rows.clear();
    // Without support, each stretch ends at one item and the list comes back as it was.
    const bool supported = GraphicsInfo::SupportsInstancing();
    // Items of one material come together: what its shader allows is asked once for each stretch of them.
    const Material* lastMaterial = nullptr;
    Shaders shaders;
    // Leaves in `shaders` what belongs to the last material looked up. A null material is refused
    // before the comparison, so the first item to get there is always looked up.
    const auto allowed = [&](const DrawItem& item) {
        if (!MayInstanceAlone(item)) return false;
        if (item.material != lastMaterial) {
            lastMaterial = item.material;
            shaders = ShadersOf(*item.material);
        }
        return ShaderAllows(shaders, item) && (!mayInstance || mayInstance(item));
    };
    for (size_t index = 0; index < items.size();) {
        const DrawItem& first = *items[index];
        size_t end = index + 1;
        if (supported && allowed(first)) {
            // Taken before the loop, whose calls of `allowed` may move `shaders` on to another
            // material.
            const std::span instanced = shaders.shader->Source().instanced;
            while (end < items.size() && allowed(*items[end]) && Fits(first, *items[end], instanced)) ++end;
        }
        if (end - index == 1) {
            m_Drawn.push_back(&first);
            index = end;
            continue;
        }
        // Neighbours that differ only in what the engine adds, such as the lights near them, draw by state, as
        // their order within the band allows: each lot where its first member stood.
        m_Waiting.assign(items.begin() + index, items.begin() + end);
        index = end;
        // Each round takes the front item and those like it, so A B A C B gives the lots A A, B B
        // and C. A lot that is full leaves the rest for later rounds: 2500 alike make 1023, 1023
        // and 454.
        while (!m_Waiting.empty()) {
            const DrawItem& lead = *m_Waiting.front();
            m_Members.clear();
            m_Members.push_back(&lead);
            size_t kept = 0;
            for (size_t other = 1; other < m_Waiting.size(); ++other) {
                const DrawItem* item = m_Waiting[other];
                if (m_Members.size() < kMostInstances && alike(lead, *item)) {
                    m_Members.push_back(item);
                } else {
                    // Closes the gaps in place and keeps the order. `kept` stays below `other`, so
                    // no unread entry is overwritten, and `lead` refers to the item itself, not to
                    // its slot here.
                    m_Waiting[kept++] = item;
                }
            }
            m_Waiting.resize(kept);
            if (m_Members.size() == 1) {
                m_Drawn.push_back(&lead);
                continue;
            }
            // Not null: a lot of two or more comes from a stretch whose members all passed
            // `allowed`, which requires a shader.
            const Shader& shader = *ShaderOf(lead);
            const std::span instanced = shader.Source().instanced;
            const size_t rows = m_Rows.size();
            Run& run =
                m_Runs.emplace_back(Run{&lead, m_Drawn.size(), m_Placements.size(), m_Members.size(), 0, lead.bounds});
            for (size_t at = 0; at < m_Members.size(); ++at) {
                // The figures' bones lie apart from each other: the next one's are asked for while these are copied.
                if (at + 1 < m_Members.size()) PrefetchBones(*m_Members[at + 1]);
                const DrawItem& member = *m_Members[at];
                AddRow(member, shader, instanced);
                run.bounds.Encapsulate(member.bounds);
            }
            run.texels = (m_Rows.size() - rows) / run.count;
            // Holds the run's place, whose index `run.drawn` took above; the last loop fills it
            // in.
            m_Drawn.push_back(nullptr);
        }
    }
    // The spans are taken once the lists have stopped growing.
    m_RunItems.resize(m_Runs.size());
    // Rows lie in the order of the runs, but their lengths differ from run to run, so the start is
    // summed up. After a run of 3 instances with 13 texels each, the next starts at 39.
    size_t row = 0;
    for (size_t index = 0; index < m_Runs.size(); ++index) {
        const Run& run = m_Runs[index];
        DrawItem& drawn = m_RunItems[index];
        // Mesh, material and all else that the members share come from the lead; only the fields
        // set below differ.
        drawn = *run.firstItem;
        drawn.bounds = run.bounds;
        drawn.litAs = run.firstItem;
        drawn.instances = std::span(m_Placements).subspan(run.first, run.count);
        drawn.instanceData = std::span(m_Rows).subspan(row, run.count * run.texels);
        drawn.instanceBones = static_cast<int>(run.firstItem->bones.size());
        row += run.count * run.texels;
        m_Drawn[run.drawn] = &drawn;
    }
    return m_Drawn;
}

}  // namespace noxa
