/*
 * Turns draw items into device calls, choosing a program and a render state for each shader pass.
 * DrawTagged and DrawPasses select passes of the material's shader and hand their indices to
 * DrawPass. Instances or bones that the shader cannot take go through DrawOneByOne or
 * DrawBentOnProcessor, which call DrawPass again with a plainer item. The last choice stays in
 * m_Choice, so a run of like items skips choosing again; this relies on the device keeping its
 * state and program between the painter's draws.
 */
#include "engine/gfx/pipeline/painter.h"

#include "engine/core/service.h"
#include "engine/gfx/device/device.h"
#include "engine/gfx/device/graphics_info.h"
#include "engine/gfx/shading/built_in_shaders.h"

namespace noxa {
namespace {

const PropertyId kInstancingOn("INSTANCING_ON");

// The block that DrawOneByOne fills for one instance at a time and clears when it is done.
struct SingleInstance {
    PropertyBlock properties;
};

Shader& FallbackShader() {
    return BuiltInShaders::Get("Builtin/Fallback");
}

// A binding whose property has no value in any source leaves the pass's own setting as it is. Only
// the first component of the first value counts.
RenderState BoundState(const ShaderPass& pass, const ValueSources& values) {
    RenderState state = pass.state;
    for (const ShaderPass::StateBinding& binding : pass.stateBindings) {
        if (const auto value = values.Numbers(binding.property); !value.empty()) binding.apply(state, value[0].x);
    }
    return state;
}

// Runs after the bindings, so the extras have the last word. Apart from the stencil they only
// switch things off: with writesColor true, a pass whose own mask is 0 still writes no color.
RenderState WithExtras(RenderState state, const DrawExtras& extras) {
    if (extras.stencil) state.stencil = *extras.stencil;
    if (!extras.writesColor) state.colorMask = 0;
    if (!extras.testsDepth) state.depthTest = Comparison::Disabled;
    if (!extras.cullsFaces) state.cull = CullMode::Off;
    return state;
}

// A negative determinant means that the winding of the triangles turns round. Scale (-1, 1, 1)
// gives -1 and is mirrored; (-1, -1, 1) gives 1 and is not, being a mere rotation.
bool IsMirrored(const Matrix4& matrix) {
    return glm::determinant(glm::mat3(matrix)) < 0;
}

}  // namespace

// The device may be null. Draws are then still counted in the statistics, but nothing is sent.
Painter::Painter(bool invertCulling)
    : m_Device(Device::Current()),
      m_Stats(DrawStats::Current()),
      m_Globals(Shader::Globals()),
      m_GlobalKeywords(Shader::GlobalKeywords()),
      m_InvertCulling(invertCulling) {
    if (m_Device) m_Device->BeginDraws();
}

Painter::~Painter() {
    if (m_Device) m_Device->EndDraws();
}

Shader& Painter::ShaderOf(const Material& material) {
    Shader* shader = material.GetShader();
    return shader ? shader->Effective() : FallbackShader();
}

// Returns whether the shader has a pass with one of the tags, even if the material disables it, so
// a disabled pass is not mistaken for a missing one. DrawsTagged, by contrast, counts only enabled
// passes.
bool Painter::DrawTagged(const DrawItem& item, std::span<const PropertyId> tags, const DrawExtras& extras) {
    Shader& shader = ShaderOf(*item.material);
    bool found = false;
    for (int index = 0; const ShaderPass& pass : shader.Source().passes) {
        if (std::ranges::find(tags, pass.tag) != tags.end()) {
            found = true;
            if (item.material->IsPassEnabled(pass.name) && item.material->IsPassEnabled(pass.tag))
                DrawPass(item, shader, index, extras);
        }
        // Counts the passes that were skipped too, since DrawPass takes the index among all of the
        // shader's passes.
        ++index;
    }
    return found;
}

bool Painter::DrawsTagged(const Material& material, std::span<const PropertyId> tags) {
    return std::ranges::any_of(ShaderOf(material).Source().passes, [&](const ShaderPass& pass) {
        return std::ranges::find(tags, pass.tag) != tags.end() && material.IsPassEnabled(pass.name) &&
               material.IsPassEnabled(pass.tag);
    });
}

// A negative pass draws them all in order, and an index past the last draws nothing. Unlike
// DrawTagged, this does not ask whether the material enables the pass.
void Painter::DrawPasses(const DrawItem& item, int pass, const DrawExtras& extras) {
    Shader& shader = ShaderOf(*item.material);
    for (int index = 0; index < std::ssize(shader.Source().passes); ++index) {
        if (pass < 0 || pass == index) DrawPass(item, shader, index, extras);
    }
}

void Painter::DrawPass(const DrawItem& item, Shader& shader, int pass, const DrawExtras& extras) {
    const Material& material = *item.material;
    const bool instanced = !item.instances.empty();
    // Both must agree: the material has to allow instancing and the shader has to have a variant
    // for it.
    if (instanced && !(material.enableInstancing && shader.VariantOf(kInstancingOn)))
        return DrawOneByOne(item, shader, pass, extras);

    const uint64_t bending = item.bones.empty() ? 0 : shader.VariantOf(shader_ids::kSkinningKeyword);
    // Past this line an item with bones always has a bending variant, which is why RepeatsChoice
    // may compare `bends` with the mere presence of bones.
    if (!item.bones.empty() && !bending) return DrawBentOnProcessor(item, shader, pass, extras);

    const SubMesh part = item.mesh->GetSubMesh(item.subMesh);
    if (part.indexCount == 0) return;
    ++m_Stats.drawCalls;
    // Instances share one draw call but count their triangles each: 36 indices and 10 instances
    // add 1 call and 12 * 10 = 120 triangles.
    m_Stats.triangles += part.indexCount / 3 * (instanced ? item.instances.size() : 1);
    const GpuMesh* mesh = m_Device ? item.mesh->Realize() : nullptr;
    if (!mesh) return;

    // BoundStateOf relies on this order: it clears the revision at index 1, where the extras'
    // values stand.
    const ValueSources values({item.properties, &extras.values, &material.Values(), &shader.Defaults(), &m_Globals});
    // The first instance decides for the whole draw, as the device takes one winding per call. An
    // inverted painter swaps the answer, so a mirrored item counts as unmirrored there.
    const bool mirrored = IsMirrored(instanced ? item.instances[0] : item.toWorld) != m_InvertCulling;
    const bool repeats = RepeatsChoice(item, shader, pass, extras);
    if (repeats) {
        // The device has kept the state and the program since the last draw: nothing in between draws, and no value
        // that decides them has changed. The extras' other values may have.
        m_Device->SetMirrored(mirrored);
    } else {
        const auto instancing = [&](const Shader& of) { return instanced ? of.VariantOf(kInstancingOn) : 0; };
        const uint64_t variant = shader.VariantOf(material.Keywords()) | shader.VariantOf(m_GlobalKeywords) |
                                 shader.VariantOf(extras.keywords) | instancing(shader) | bending;
        GpuProgram* program = shader.Realize(pass, variant);
        // The variant bits were made for the other shader, so the fallback gets only its own
        // instancing bit, and its first pass.
        if (!program) program = FallbackShader().Realize(0, instancing(FallbackShader()));
        if (!program) throw Error("The graphics device compiles no shader");
        const ShaderPass& source = shader.Source().passes[pass];
        m_Choice = {
            &material,
            &shader,
            pass,
            item.properties,
            item.properties ? item.properties->Revision() : 0,
            bending != 0,
            program,
            WithExtras(DecideState(source, extras) ? BoundState(source, values) : BoundStateOf(source, values), extras),
            extras.stencil,
            extras.writesColor,
            extras.testsDepth,
            extras.cullsFaces};
        // Only a draw of a single object whose state its extras' values do not decide is worth remembering; anything
        // else chooses afresh.
        if (instanced || DecideState(source, extras)) m_Choice.material = nullptr;
        m_ChoiceKeywords.assign(extras.keywords.Items().begin(), extras.keywords.Items().end());
        m_Device->SetState(m_Choice.state, mirrored);
    }
    // The same choice without extra values, after one without them and with the same own block, sees the values of
    // the last draw.
    const uint64_t propertiesRevision = item.properties ? item.properties->Revision() : 0;
    // Must be compared before the two assignments below overwrite what the last draw used. The
    // revision catches a block that was changed in place, at the same address.
    const bool sameProperties =
        m_Choice.properties == item.properties && m_Choice.propertiesRevision == propertiesRevision;
    m_Choice.properties = item.properties;
    m_Choice.propertiesRevision = propertiesRevision;
    // Holds whether the last draw had extra values, while m_AddedValues now tells of this one.
    // Either makes the values go to the device again: new ones have to arrive, and old ones must
    // not linger.
    const bool addedValues = std::exchange(m_AddedValues, !extras.values.IsEmpty());
    if (!repeats || addedValues || m_AddedValues || !sameProperties) m_Device->SetProgram(*m_Choice.program, values);
    if (instanced) {
        m_Device->DrawInstances(*mesh, part, item.instances, values.Numbers(shader_ids::kLightmapScaleOffset),
                                item.instanceData, item.instanceBones);
    } else {
        m_Device->Draw(*mesh, part, item.toWorld, bending ? item.bones : std::span<const Matrix4>());
    }
}

// Looks the state up by the pass and the revisions of its value sources, and works it out only
// when it is not kept. Call it only when DecideState is false: the key ignores the extras, so a
// state that they decided would be handed to draws without them.
RenderState Painter::BoundStateOf(const ShaderPass& pass, const ValueSources& values) {
    BoundKey key{&pass, values.Revisions()};
    key.revisions[1] = 0;  // The extras decide none of it.
    const std::span kept = std::span(m_BoundStates).first(m_BoundCount);
    const auto known = std::ranges::find(kept, key, &KnownState::key);
    if (known != kept.end()) return known->state;
    // The slots are used in a ring: once all are taken, the oldest entry is overwritten.
    KnownState& slot = m_BoundStates[m_NextBound];
    m_NextBound = (m_NextBound + 1) % m_BoundStates.size();
    m_BoundCount = std::min(m_BoundCount + 1, m_BoundStates.size());
    slot = {key, BoundState(pass, values)};
    return slot.state;
}

bool Painter::DecideState(const ShaderPass& pass, const DrawExtras& extras) {
    return !extras.values.IsEmpty() && std::ranges::any_of(pass.stateBindings, [&](const auto& binding) {
        return extras.values.Has(binding.property);
    });
}

bool Painter::RepeatsChoice(const DrawItem& item, const Shader& shader, int pass, const DrawExtras& extras) const {
    // An item's own block decides the state only through the values that the pass binds it to, and the variant never.
    const ShaderPass& source = shader.Source().passes[pass];
    const bool sameState = source.stateBindings.empty() ||
                           (m_Choice.properties == item.properties &&
                            m_Choice.propertiesRevision == (item.properties ? item.properties->Revision() : 0));
    return m_Choice.material == item.material && m_Choice.shader == &shader && m_Choice.pass == pass && sameState &&
           m_Choice.bends == !item.bones.empty() && item.instances.empty() && m_Choice.stencil == extras.stencil &&
           m_Choice.writesColor == extras.writesColor && m_Choice.testsDepth == extras.testsDepth &&
           m_Choice.cullsFaces == extras.cullsFaces && std::ranges::equal(m_ChoiceKeywords, extras.keywords.Items()) &&
           !DecideState(source, extras);
}

// Clearing the bones lets DrawPass treat the result as a rigid mesh instead of coming back here.
// An item without a bent mesh is not drawn.
void Painter::DrawBentOnProcessor(const DrawItem& item, Shader& shader, int pass, const DrawExtras& extras) {
    DrawItem bent = item;
    bent.mesh = item.bentBy ? item.bentBy->BentOnProcessor() : nullptr;
    bent.bones = {};
    if (bent.mesh) DrawPass(bent, shader, pass, extras);
}

void Painter::DrawOneByOne(const DrawItem& item, Shader& shader, int pass, const DrawExtras& extras) {
    DrawItem single = item;
    single.instances = {};
    const auto tilings = item.properties ? item.properties->GetVectorArray(shader_ids::kLightmapScaleOffset)
                                         : std::span<const Vector4>();
    // The block is shared, which works because DrawPass, given an item without instances, does not
    // lead back here while the loop still uses it.
    PropertyBlock& own = Service<SingleInstance>().properties;
    // Without tilings the item keeps its own block and the shared one stays out of the draws. With
    // them, `tilings` still views the item's block, so writing to the copy leaves it intact.
    if (!tilings.empty()) single.properties = &(own = *item.properties);

    for (size_t index = 0; index < item.instances.size(); ++index) {
        single.toWorld = item.instances[index];
        if (index < tilings.size()) own.SetVector(shader_ids::kLightmapScaleOffset, tilings[index]);
        DrawPass(single, shader, pass, extras);
    }
    own.Clear();
}

}  // namespace noxa
