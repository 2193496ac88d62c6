#include "engine/gfx/pipeline/render_context.h"

#include "engine/gfx/cameras/view_matrices.h"
#include "engine/gfx/device/device.h"
#include "engine/gfx/device/screen.h"
#include "engine/gfx/pipeline/painter.h"
#include "engine/gfx/renderers/projector.h"
#include "engine/gfx/resources/shared_asset.h"
#include "engine/gfx/shading/built_in_shaders.h"

namespace noxa {
namespace {

const PropertyId kView("noxa_View"), kProjection("noxa_Projection"), kViewProjection("noxa_ViewProjection");
const PropertyId kSourceTex("_SourceTex"), kWorldToProjector("noxa_WorldToProjector");
const PropertyId kClipRect("noxa_ClipRect"), kAlphaClip("noxa_AlphaClip");
const PropertyId kLodFade("noxa_LodFade");

constexpr Vector4 kNoClipping{-1e30f, -1e30f, 1e30f, 1e30f};

/// One triangle that covers clip space, so that there is no seam.
Mesh& CoveringMesh() {
    return SharedAsset(
        "Cover", []() -> auto& {
            MeshData data{.positions = {{-1, -1, 0}, {-1, 3, 0}, {3, -1, 0}}, .indices = {0, 1, 2}};
            data.uvs[0] = {{0, 0, 0, 0}, {0, 2, 0, 0}, {2, 0, 0, 0}};
            return Create<Mesh>(std::move(data));
        });
}

Material& CopyMaterial() {
    return SharedAsset(
        "Blit", []() -> auto& { return Create<Material>(&BuiltInShaders::Get("Builtin/Blit")); });
}

Material& PlainCaster() {
    return SharedAsset(
        "PlainCaster", []() -> auto& {
            Material& material = Create<Material>(&BuiltInShaders::Get("Builtin/Lit"));
            material.enableInstancing = true;
            return material;
        });
}

void AddCanvasState(const CanvasBatch& batch, DrawExtras& extras) {
    if (batch.texture) extras.values.SetTexture(shader_ids::kMainTex, batch.texture);
    if (batch.clipRect) extras.values.SetVector(kClipRect, {batch.clipRect->Min(), batch.clipRect->Max()});
    if (batch.alphaClip) extras.values.SetFloat(kAlphaClip, 0.001f);
    if (batch.stencil.test != Comparison::Disabled) extras.stencil = batch.stencil;
    extras.writesColor = batch.writesColor;
}

void AddLodFade(const DrawItem& item, DrawExtras& extras) {
    extras.keywords.Set(shader_ids::kLodFadeKeyword, true);
    extras.values.SetVector(kLodFade, {std::abs(item.lodFade), item.lodFade > 0 ? 1 : -1, 0, 0});
}

bool CanCopyDirectly(const RenderTexture* from, const RenderTexture& to) {
    return from && from->Size() == to.Size() && from->Description().HasColor() && to.Description().HasColor() &&
           to.Description().samples <= 1;
}

}  // namespace

void Describe(TypeBuilder<RenderQueueType>& type) {
    type.Constant("Opaque", RenderQueueType::Opaque).Constant("Transparent", RenderQueueType::Transparent);
}

void FilterSettings::Describe(TypeBuilder<FilterSettings>& type) {
    type.Field("renderQueueType", &FilterSettings::renderQueueType, Stored)
        .Field("layerMask", &FilterSettings::layerMask, Stored)
        .Field("passNames", &FilterSettings::passNames, Stored);
}

DrawFilter FilterSettings::ToFilter() const {
    DrawFilter filter{
        .queues = renderQueueType == RenderQueueType::Opaque ? QueueRange::opaque : QueueRange::transparent,
        .layers = layerMask};
    if (!passNames.empty()) filter.tags.assign(passNames.begin(), passNames.end());
    return filter;
}

void RenderContext::Execute(const CommandBuffer& commands) {
    for (const auto& command : commands.m_Commands) std::visit([&](const auto& step) { Run(step, commands); }, command);
}

void RenderContext::Run(const CommandBuffer::Borrow& step, const CommandBuffer&) {
    GetTemporary(step.name, step.description, step.filter);
}

void RenderContext::Run(const CommandBuffer::GiveBack& step, const CommandBuffer&) {
    ReleaseTemporary(step.name);
}

void RenderContext::Run(const CommandBuffer::Bind& step, const CommandBuffer&) {
    SetTargetById(step.color, step.depth);
}

void RenderContext::Run(const CommandBuffer::Wipe& step, const CommandBuffer&) {
    Clear(step.depth, step.color);
}

void RenderContext::Run(const CommandBuffer::Copy& step, const CommandBuffer&) {
    Texture* source = Resolve(step.source);
    RenderTexture* destination = ResolveTarget(step.destination);
    if (source && destination && !step.material.IsDestroyed())
        Blit(*source, *destination, step.material.Get(), step.pass);
}

void RenderContext::Run(const CommandBuffer::Draw& step, const CommandBuffer& buffer) {
    if (!step.mesh || !step.material) return;
    DrawMesh({step.mesh.Get(), step.material.Get(), step.block < 0 ? nullptr : &buffer.m_Blocks[step.block],
              step.subMesh, step.toWorld},
             step.pass);
}

void RenderContext::Run(const CommandBuffer::GlobalTexture& step, const CommandBuffer&) {
    Shader::Globals().SetTexture(step.name, Resolve(step.texture));
}

void RenderContext::Run(const CommandBuffer::GlobalVector& step, const CommandBuffer&) {
    Shader::Globals().SetVector(step.name, step.value);
}

void RenderContext::Run(const CommandBuffer::Sample& step, const CommandBuffer&) {
    if (Device* device = Device::Current()) device->Mark(step.name.Name());
}

Texture* RenderContext::Resolve(const TargetId& id) const {
    switch (id.kind) {
        case TargetId::Kind::CameraTarget: return m_CameraTarget ? m_CameraTarget.Get() : &Screen::BackBuffer();
        case TargetId::Kind::Active: return m_Active.Get();
        case TargetId::Kind::Temporary:
            for (const auto& [name, texture] : m_Temporaries) {
                if (name == id.name) return texture.Get();
            }
            return nullptr;
        default: return id.texture.Get();
    }
}

RenderTexture* RenderContext::ResolveTarget(const TargetId& id) const {
    return dynamic_cast<RenderTexture*>(Resolve(id));
}

RenderTexture& RenderContext::GetTemporary(PropertyId name, const TargetDescription& description, FilterMode filter) {
    ReleaseTemporary(name);
    RenderTexture& texture = RenderTexture::GetTemporary(description);
    texture.filterMode = filter;
    m_Temporaries.emplace_back(name, texture);
    Shader::Globals().SetTexture(name, texture);
    return texture;
}

void RenderContext::ReleaseTemporary(PropertyId name) {
    const auto found = std::ranges::find_if(m_Temporaries, [&](const auto& each) { return each.first == name; });
    if (found == m_Temporaries.end()) return;
    RenderTexture::ReleaseTemporary(found->second.Get());
    Shader::Globals().SetTexture(name, nullptr);
    m_Temporaries.erase(found);
}

void RenderContext::SetTarget(RenderTexture& color, RenderTexture* depth, Rect area) {
    m_Active = color;
    const bool fits =
        depth && depth->Size() == color.Size() && depth->Description().samples == color.Description().samples;
    if (Device* device = Device::Current()) {
        device->SetTarget(color, fits ? *depth : color,
                          Rect::MinMax(area.Min() * color.Size(), area.Max() * color.Size()));
    }
}

void RenderContext::SetTargetById(const TargetId& color, const TargetId& depth) {
    if (RenderTexture* target = ResolveTarget(color)) {
        SetTarget(*target, ResolveTarget(depth));
    } else {
        m_Active = nullptr;
    }
}

void RenderContext::Clear(bool depth, std::optional<Color> color) {
    if (m_Active && Device::Current()) Device::Current()->Clear(depth, color);
}

void RenderContext::Blit(Texture& source, RenderTexture& destination, Material* material, int pass, Rect area) {
    SetTarget(destination, nullptr, area);
    if (&source == &destination) return;
    if (!material && area == kWhole && CanCopyDirectly(dynamic_cast<RenderTexture*>(&source), destination)) {
        if (Device::Current()) source.Realize().CopyColorTo(destination.Realize());
        return;
    }
    m_Extras.Clear();
    m_Extras.testsDepth = m_Extras.cullsFaces = false;
    m_Extras.values.SetTexture(shader_ids::kMainTex, source);
    m_Extras.values.SetTexture(kSourceTex, source);
    m_Extras.values.SetMatrix(kViewProjection, {});
    Painter().DrawPasses({&CoveringMesh(), material ? material : &CopyMaterial()}, material ? pass : 0, m_Extras);
    m_Extras.Clear();
}

void RenderContext::CopyDepth(RenderTexture& from, RenderTexture& to) {
    if (Device::Current()) from.Realize().CopyDepthTo(to.Realize());
}

void RenderContext::SetView(const Matrix4& view, const Matrix4& projection) {
    PropertyBlock& globals = Shader::Globals();
    globals.SetMatrix(kView, view);
    globals.SetMatrix(kProjection, projection);
    globals.SetMatrix(kViewProjection, projection * view);
    globals.SetVector(kClipRect, kNoClipping);
}

void RenderContext::DrawMesh(const DrawItem& item, int pass) {
    m_Extras.Clear();
    if (m_Active) Painter(invertCulling).DrawPasses(item, pass, m_Extras);
}

size_t RenderContext::LightingSlot(const DrawItem* item) const {
    const size_t mask = m_LightingSlots.size() - 1;
    size_t slot = static_cast<size_t>(((reinterpret_cast<uintptr_t>(item) >> 4) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    while (m_LightingSlots[slot].first && m_LightingSlots[slot].first != item) slot = (slot + 1) & mask;
    return slot;
}

uint32_t RenderContext::LightingOf(const DrawItem& item) {
    // The table is at most half full; it grows only when a grouping compares more items than any before it.
    if (2 * (m_Lighting.size() + 1) > m_LightingSlots.size()) {
        const auto kept =
            std::exchange(m_LightingSlots, decltype(m_LightingSlots)(std::max<size_t>(64, 2 * m_LightingSlots.size())));
        for (const auto& entry : kept) {
            if (entry.first) m_LightingSlots[LightingSlot(entry.first)] = entry;
        }
    }
    auto& [key, index] = m_LightingSlots[LightingSlot(&item)];
    if (key) return index;
    key = &item;
    index = static_cast<uint32_t>(m_Lighting.size());
    m_Lighting.push_back(m_Lights.LightingOf(item));
    return index;
}

const LightSet::Lighting* RenderContext::KeptLightingOf(const DrawItem& item) const {
    if (m_LightingSlots.empty()) return nullptr;
    const auto& [key, index] = m_LightingSlots[LightingSlot(&item)];
    return key ? &m_Lighting[index] : nullptr;
}

void RenderContext::DrawRenderers(const DrawFilter& filter, DrawOrder order) {
    if (!m_Active) return;
    Painter painter(invertCulling);
    // A pass of the post-processing takes the few objects that glow or bend the light out of all those in view: the
    // others draw nothing, and are left out before anything is asked of them. They do not part the ones drawn either.
    m_Drawn.clear();
    // Items of one material tend to come together.
    const Material* lastMaterial = nullptr;
    bool lastDraws = false;
    for (const DrawItem* item : m_Visible.Sorted(filter.queues, filter.layers, order)) {
        if (item->material != std::exchange(lastMaterial, item->material))
            lastDraws = Painter::DrawsTagged(*item->material, filter.tags);
        if (lastDraws) m_Drawn.push_back(item);
    }
    const std::span<const DrawItem* const> items = m_Drawn;
    // What `m_Extras` holds, when it is the lighting alone. Draws lit alike leave it as it is: with its revision kept,
    // the device need not look at the values again.
    std::optional<LightSet::Lighting> applied;
    const auto draw = [&](const DrawItem& item) {
        if (item.canvas) {
            m_Extras.Clear();
            AddCanvasState(*item.canvas, m_Extras);
            applied.reset();
            return void(painter.DrawTagged(item, filter.tags, m_Extras));
        }
        // An item that the grouping compared with others has been lit already. One that stands for a group, or for
        // a run of instances, is lit as its first member, with which the others were found to be lit alike.
        const DrawItem& lit = item.litAs ? *item.litAs : item;
        const LightSet::Lighting* kept = lit.lodFade != 0 ? nullptr : KeptLightingOf(lit);
        const LightSet::Lighting lighting = kept ? *kept : m_Lights.LightingOf(lit);
        if (item.lodFade != 0 || !applied || !m_Lights.SameLighting(*applied, lighting)) {
            m_Extras.Clear();
            m_Lights.Apply(lighting, m_Extras);
            applied = lighting;
            if (item.lodFade != 0) {
                AddLodFade(item, m_Extras);
                applied.reset();
            }
        }
        painter.DrawTagged(item, filter.tags, m_Extras);
    };
    // How the lights fall on an item depends on where it stands, as its point lights do. Each item is asked once, and
    // what it gets is kept while this grouping lasts.
    std::ranges::fill(m_LightingSlots, std::pair<const DrawItem*, uint32_t>());
    m_Lighting.clear();
    // A grouping compares one first item with many others in a row; what it gets stays where it is while more come.
    const DrawItem* lastFirst = nullptr;
    uint32_t firstLit = 0;
    const auto alike = [&](const DrawItem& first, const DrawItem& item) {
        if (&first != std::exchange(lastFirst, &first)) firstLit = LightingOf(first);
        const uint32_t itemLit = LightingOf(item);
        return m_Lights.SameLighting(m_Lighting[firstLit], m_Lighting[itemLit]);
    };
    // Opaque items keep their order, in which neighbours that differ only in what each instance brings share an
    // instanced draw.
    if (order != DrawOrder::FarToNear) {
        const std::span drawn = m_Instances.Gather(items, std::cref(alike));
        for (size_t index = 0; index < drawn.size(); ++index) {
            // Each draw calls the driver, which sweeps the caches: the next item's mesh is asked for one draw ahead,
            // once the item itself, asked for a draw before, has come.
            PrefetchAhead(drawn, index, sizeof(DrawItem), 2);
            if (index + 1 < drawn.size() && drawn[index + 1]->mesh) drawn[index + 1]->mesh->Prefetch();
            draw(*drawn[index]);
        }
        m_Extras.Clear();
        return;
    }
    // Small meshes that one pass of their shader draws may share a draw, from far to near, where the order decides
    // what is seen.
    // Items of one material come together: its shader is asked once for each stretch of them.
    const Material* joinMaterial = nullptr;
    bool onePass = false;
    const auto mayJoin = [&](const DrawItem& item) {
        if (item.canvas || item.lodFade != 0 || item.lightmapped || !item.material) return false;
        if (item.material != std::exchange(joinMaterial, item.material)) {
            Shader* shader = item.material->GetShader();
            onePass = shader && std::ranges::count_if(shader->Effective().Source().passes, [&](const ShaderPass& pass) {
                                    return std::ranges::find(filter.tags, pass.tag) != filter.tags.end();
                                }) == 1;
        }
        return onePass;
    };
    // By reference, so that a steady frame makes no copy of a lambda on the heap.
    m_Batches.Gather(items, std::cref(mayJoin), std::cref(alike),
                     std::optional(Shader::Globals().GetMatrix(kViewProjection)));
    m_Batches.Draw(std::cref(draw));
    m_Extras.Clear();
}

void RenderContext::DrawShadowCasters(const Frustum& volume) {
    const std::span casterTag(&shader_ids::kShadowCasterTag, 1);
    const auto casterPasses = [&](const Material& material) {
        Shader* shader = material.GetShader();
        if (!shader) return 0;
        return static_cast<int>(
            std::ranges::count(shader->Effective().Source().passes, casterTag[0], &ShaderPass::tag));
    };
    // Only those that a shader without a caster pass of its own leaves to the plain one are copied.
    m_CasterItems.clear();
    m_CasterOrder.clear();
    const LayerMask sunSees = m_Lights.Sun()->cullingMask;
    const Material* lastMaterial = nullptr;
    int lastPasses = 0;
    for (const DrawItem& caster : m_Visible.Casters()) {
        if (!volume.Intersects(caster.bounds) || !sunSees.Contains(caster.layer)) continue;
        if (caster.material != std::exchange(lastMaterial, caster.material))
            lastPasses = casterPasses(*caster.material);
        if (lastPasses > 0) {
            m_CasterOrder.push_back(&caster);
        } else if (caster.material->IsPassEnabled(casterTag[0])) {
            // A shader without a pass of its own casts the plain shape of its mesh.
            m_CasterItems.push_back(caster);
            m_CasterItems.back().material = &PlainCaster();
        }
    }
    for (const DrawItem& caster : m_CasterItems) m_CasterOrder.push_back(&caster);
    // Depth alone comes out the same in any order, so casters of one material and mesh are put side by side, to share
    // an instanced draw, and small casters of one material share a joined one wherever they lie. Those of one kind
    // keep their order, which their places in the list tell: a stable sort would take memory for it on every frame.
    std::ranges::sort(m_CasterOrder, [](const DrawItem* a, const DrawItem* b) {
        return std::tie(a->material, a->mesh, a->subMesh, a) < std::tie(b->material, b->mesh, b->subMesh, b);
    });
    const auto casters = m_CasterInstances.Gather(
        m_CasterOrder, [](const DrawItem&, const DrawItem&) { return true; },
        [](const DrawItem& caster) { return !MeshBatches::IsSmall(caster); });
    const auto mayJoin = [&](const DrawItem& caster) {
        if (caster.material != std::exchange(lastMaterial, caster.material))
            lastPasses = casterPasses(*caster.material);
        return lastPasses == 1;
    };
    // By reference, so that a steady frame makes no copy of a lambda on the heap.
    m_CasterBatches.Gather(
        casters, std::cref(mayJoin),
        [](const DrawItem& first, const DrawItem& caster) {
            return first.castsFromBothSides == caster.castsFromBothSides;
        },
        std::nullopt);
    Painter painter;
    const auto drawCaster = [&](const DrawItem& caster) {
        m_Extras.Clear();
        m_Extras.cullsFaces = !caster.castsFromBothSides;
        painter.DrawTagged(caster, casterTag, m_Extras);
    };
    m_CasterBatches.Draw(std::cref(drawCaster));
}

void RenderContext::DrawProjector(const Projector& projector) {
    if (!projector.material) return;
    const Matrix4 worldToClip = projector.WorldToClip();
    const Frustum volume = Frustum::Of(worldToClip);
    m_Extras.Clear();
    m_Extras.values.SetMatrix(kWorldToProjector, ClipToTexture() * worldToClip);
    Painter painter(invertCulling);
    for (const DrawItem* receiver : m_Visible.Sorted(QueueRange::opaque, ~projector.ignoreLayers, DrawOrder::ByState)) {
        if (receiver->surplus || !volume.Intersects(receiver->bounds)) continue;
        painter.DrawPasses({receiver->mesh, projector.material.Get(), nullptr, receiver->subMesh, receiver->toWorld,
                            receiver->instances, receiver->bones, receiver->bentBy},
                           -1, m_Extras);
    }
}

}  // namespace noxa
