#include "engine/gfx/pipeline/visible_set.h"

#include <numeric>

#include "engine/core/time.h"
#include "engine/gfx/cameras/camera.h"
#include "engine/gfx/renderers/lod_group.h"
#include "engine/gfx/renderers/mesh_queue.h"
#include "engine/gfx/renderers/mesh_renderer.h"
#include "engine/gfx/renderers/sorting_layers.h"
#include "engine/gfx/shading/material.h"
#include "engine/scene/scene_object.h"

namespace noxa {
namespace {

const PropertyId kAlphaTestOn("_ALPHATEST_ON");

/// Whether what stands in front can hide it: a material that draws over everything, as a name plate does, stays.
bool TestsDepth(const Material& material) {
    const Shader* shader = material.GetShader();
    return !shader || shader->Source().testsDepth;
}

/// A signed number as 16 bits that keep its order.
uint64_t OrderBits(int value) {
    return Clamp(value, -32768, 32767) + 32768;
}

/// A distance as bits that keep its order.
uint32_t DistanceBits(float distance) {
    const auto bits = std::bit_cast<uint32_t>(distance);
    return bits >> 31 ? ~bits : bits | 0x80000000;
}

/// Groups by shader, then by material, then by mesh, and goes roughly from near to far within those.
uint64_t StateBits(const DrawItem& item, float distance) {
    const auto bitsOf = [](const Object* object, int count) {
        return uint64_t(object ? -object->InstanceId() : 0) & ((1u << count) - 1);
    };
    return bitsOf(item.material->GetShader(), 14) << 50 | bitsOf(item.material, 22) << 28 |
           bitsOf(item.mesh, 16) << 12 | DistanceBits(distance) >> 20;
}

/// Items that rank alike in all else go in the order of their renderers' identities, and a renderer's own by their
/// slots; queued meshes and then canvases, which have no renderer, come after them in the order in which they came.
/// Nothing of this changes as other renderers come and go, as an item's place in the list of those in view does.
uint64_t TieOfRenderer(const Renderer& renderer, int slot) {
    return uint64_t(uint32_t(renderer.InstanceId())) << 16 | uint16_t(slot);
}
constexpr uint64_t kQueuedTies = uint64_t(1) << 62, kCanvasTies = uint64_t(1) << 63;

/// Puts an order that is nearly right in place, one element at a time. Gives up (with the elements all still there)
/// once that would take longer than sorting afresh.
bool MendOrder(std::vector<uint32_t>& order, const auto& before) {
    size_t movesLeft = order.size() * 8;
    for (size_t index = 1; index < order.size(); ++index) {
        const uint32_t moving = order[index];
        size_t place = index;
        for (; place > 0 && before(moving, order[place - 1]); --place) {
            if (movesLeft-- == 0) {
                order[place] = moving;
                return false;
            }
            order[place] = order[place - 1];
        }
        order[place] = moving;
    }
    return true;
}

}  // namespace

void VisibleSet::Clear() {
    m_Items.clear();
    m_Rankings.clear();
    m_Casters.clear();
    m_Camera = nullptr;
}

void VisibleSet::Cull(const Camera& camera, const Frustum& view, std::span<const Frustum> shadowVolumes,
                      const Frustum& shadowReach, bool invertCulling) {
    Clear();
    m_Camera = &camera;
    m_View = view;
    m_ShadowVolumes = shadowVolumes;
    m_ShadowReach = shadowReach;
    const Matrix4 toWorld = camera.CameraToWorld();
    m_Eye = toWorld[3];
    m_Forward = -toWorld[2];
    m_Frame = Time::FrameCount();
    ++m_CullCount;
    m_UsesOcclusion = camera.useOcclusionCulling;
    m_TanHalfView = camera.orthographic ? camera.orthographicSize : std::tan(camera.fieldOfView * kDegToRad / 2);
    m_Occluders.clear();

    // The layers lie together, so that a camera that draws a few layers of many reads only the renderers on those.
    const std::span all = Renderer::All();
    const std::span layers = Renderer::Layers();
    m_Candidates.clear();
    m_CandidateLayers.clear();
    for (size_t index = 0; index < all.size(); ++index) {
        if (!camera.cullingMask.Contains(layers[index])) continue;
        m_Candidates.push_back(all[index]);
        m_CandidateLayers.push_back(layers[index]);
    }
    const std::span<Renderer* const> renderers = m_Candidates;
    constexpr size_t kSteps = Renderer::kPrefetchSteps;
    // The commonest kind is called directly: through its table the calls go to a kind that changes from one renderer
    // to the next, which the processor cannot foresee.
    const auto prefetch = [](const Renderer& renderer, int step) {
        if (renderer.m_IsMeshRenderer) return static_cast<const MeshRenderer&>(renderer).Prefetch(step);
        renderer.Prefetch(step);
    };
    for (size_t index = 0; index < renderers.size(); ++index) {
        // All of the commonest kind, whose own fields lie past the renderer's.
        PrefetchAhead(renderers, index, sizeof(MeshRenderer), kSteps + 1);
        for (size_t step = 0; step < kSteps && index + 1 + step < renderers.size(); ++step)
            prefetch(*renderers[index + 1 + step], static_cast<int>(step));
        AddRenderer(*renderers[index], m_CandidateLayers[index]);
    }
    if (!m_Occluders.empty()) LeaveOutHidden(invertCulling);
    AddQueuedMeshes();
    AddCanvases();
}

void VisibleSet::CollectOverlays() {
    Clear();
    AddCanvases();
}

bool VisibleSet::IsNearEnough(const Bounds& bounds, int layer) const {
    const float limit = m_Camera->layerCullDistances[layer & 31];
    if (limit <= 0) return true;
    if (m_Camera->layerCullSpherical) return bounds.SqrDistance(m_Eye) <= limit * limit;
    return glm::dot(bounds.center - m_Eye, m_Forward) - glm::dot(bounds.extents, glm::abs(m_Forward)) <= limit;
}

VisibleSet::Verdict VisibleSet::Judge(const Bounds& bounds, int layer, ShadowCastingMode casting) const {
    if (!IsNearEnough(bounds, layer)) return {};
    const auto holdsIt = [&](const Frustum& volume) { return volume.Intersects(bounds); };
    return {casting != ShadowCastingMode::ShadowsOnly && holdsIt(m_View),
            casting != ShadowCastingMode::Off && !m_ShadowVolumes.empty() && holdsIt(m_ShadowReach) &&
                std::ranges::any_of(m_ShadowVolumes, holdsIt)};
}

std::optional<float> VisibleSet::LodFadeOf(const Renderer& renderer) const {
    LodGroup* group = renderer.m_LodGroup.Get();
    if (!group) return 0.f;
    if (std::exchange(group->m_ChosenInCull, m_CullCount) != m_CullCount) {
        const LodGroup::Choice choice = group->ChoiceFor(*m_Camera);
        group->m_ChosenBit = uint64_t{1} << choice.level;
        group->m_ChosenShare = choice.share;
    }
    const bool inChosen = (renderer.m_LodLevels & group->m_ChosenBit) != 0;
    const bool inNext = (renderer.m_LodLevels & group->m_ChosenBit << 1) != 0;
    // A renderer of both levels simply stays.
    if (group->m_ChosenShare >= 1 || inChosen == inNext) return inChosen ? std::optional(0.f) : std::nullopt;
    return inChosen ? group->m_ChosenShare : -group->m_ChosenShare;
}

void VisibleSet::AddRenderer(Renderer& renderer, int layer) {
    MeshRenderer* plain = renderer.m_IsMeshRenderer ? static_cast<MeshRenderer*>(&renderer) : nullptr;
    const Bounds bounds = plain ? plain->WorldBounds() : renderer.WorldBounds();
    const Verdict verdict = Judge(bounds, layer, renderer.shadowCastingMode);
    if (!verdict.seen && !verdict.casts) return;
    // Only now, since telling it reads the group, which most renderers that are out of view would not need.
    const std::optional<float> lodFade = LodFadeOf(renderer);
    if (!lodFade) return;
    renderer.m_LastSeenFrame = m_Frame;

    Renderer::Geometry geometry;
    try {
        geometry = plain ? plain->GeometryFor(*m_Camera) : renderer.GeometryFor(*m_Camera);
    } catch (const std::exception& error) {
        Log::Exception(error, renderer.Place());
    }
    if (!geometry.mesh) return;
    // A mesh that the device bends hides nothing in the pose that the processor has of it.
    if (m_UsesOcclusion && verdict.seen && *lodFade == 0 && geometry.bones.empty())
        ConsiderOccluder(renderer, geometry, bounds);

    // Filled field by field: a fresh item would first be cleared, which costs more than the rest.
    DrawItem& item = m_Scratch;
    item.mesh = geometry.mesh;
    item.toWorld = geometry.toWorld;
    item.instances = {};
    item.bones = geometry.bones;
    item.bentBy = geometry.bones.empty() ? nullptr : &renderer;
    item.bounds = bounds;
    item.layer = layer;
    item.lightmapped = renderer.lightmapIndex >= 0 ? &renderer : nullptr;
    item.canvas = nullptr;
    item.lodFade = *lodFade;
    item.receivesShadows = renderer.receiveShadows;
    item.usesLightProbes = renderer.lightProbeUsage != ProbeUsage::Off;
    item.usesReflectionProbes = renderer.reflectionProbeUsage != ProbeUsage::Off;
    item.castsFromBothSides = renderer.shadowCastingMode == ShadowCastingMode::TwoSided;
    const int lastSubMesh = item.mesh->SubMeshCount() - 1;
    for (int slot = 0; slot < std::ssize(renderer.m_Materials); ++slot) {
        item.material = renderer.m_Materials[slot].Get();
        if (!item.material) continue;
        item.occludable = renderer.allowOcclusionWhenDynamic && TestsDepth(*item.material);
        item.subMesh = std::min(slot, lastSubMesh);
        item.surplus = slot > lastSubMesh;
        item.properties = renderer.BlockFor(slot);
        Add(item, verdict, {renderer.sortingLayerId, renderer.sortingOrder}, item.material->RenderQueue(),
            TieOfRenderer(renderer, slot));
    }
}

void VisibleSet::ConsiderOccluder(const Renderer& renderer, const Renderer::Geometry& geometry, const Bounds& bounds) {
    // Small objects hide little, and rasterising many triangles costs more than it saves.
    constexpr float kLeastShare = 0.1f;
    constexpr size_t kMostTriangles = 512;
    const float radius = glm::length(bounds.extents);
    const float share = m_Camera->orthographic
                            ? radius / m_TanHalfView
                            : radius / (std::max(glm::dot(bounds.center - m_Eye, m_Forward), radius) * m_TanHalfView);
    if (!(share >= kLeastShare) || !geometry.mesh->IsReadable()) return;
    const MeshData& data = geometry.mesh->Data();
    if (data.indices.empty() || data.indices.size() > kMostTriangles * 3) return;

    // Every sub-mesh must be drawn, and solid: no blending and no cut-outs.
    const auto& materials = renderer.m_Materials;
    if (std::ssize(materials) < geometry.mesh->SubMeshCount()) return;
    // An object that is fading out, or has faded, hides nothing.
    const auto solid = [&](int slot) {
        const Material* material = materials[slot].Get();
        if (!material || material->RenderQueue() >= render_queue::kAlphaTest ||
            material->IsKeywordEnabled(kAlphaTestOn))
            return false;
        const PropertyId fade = material->GetShader() ? material->GetShader()->Source().fade : PropertyId();
        if (!fade) return true;
        const PropertyBlock* block = renderer.BlockFor(slot);
        return (block && block->Has(fade) ? block->GetFloat(fade) : material->GetFloat(fade)) >= 1;
    };
    for (int slot = 0; slot < std::ssize(materials); ++slot) {
        if (!solid(slot)) return;
    }
    m_Occluders.push_back({geometry.mesh, geometry.toWorld, share});
}

void VisibleSet::LeaveOutHidden(bool invertCulling) {
    constexpr size_t kMostOccluders = 16;
    if (m_Occluders.size() > kMostOccluders) {
        std::ranges::nth_element(m_Occluders, m_Occluders.begin() + kMostOccluders, std::greater(), &Occluder::share);
        m_Occluders.resize(kMostOccluders);
    }
    // The same occluders in the same view give the same picture, and a camera that stands still sees that often.
    const Matrix4 worldToClip = m_Camera->Projection() * m_Camera->WorldToCamera();
    m_Stamps.clear();
    for (const Occluder& occluder : m_Occluders)
        m_Stamps.push_back({occluder.mesh->InstanceId(), occluder.mesh->Revision(), occluder.toWorld});
    const auto same = [&](const OcclusionPicture& picture) {
        return picture.view == worldToClip && picture.mirrored == invertCulling && picture.by == m_Stamps;
    };
    auto picture = std::ranges::find_if(m_Pictures, same);
    if (picture == m_Pictures.end()) {
        picture = m_Pictures.begin() + m_NextPicture;
        m_NextPicture = (m_NextPicture + 1) % m_Pictures.size();
        picture->buffer.Begin(worldToClip, invertCulling);
        for (const Occluder& occluder : m_Occluders)
            picture->buffer.AddOccluder(occluder.mesh->Data(), occluder.toWorld);
        picture->view = worldToClip;
        picture->mirrored = invertCulling;
        std::swap(picture->by, m_Stamps);
    }
    const OcclusionBuffer& occlusion = picture->buffer;

    size_t kept = 0;
    for (size_t index = 0; index < m_Items.size(); ++index) {
        if (m_Items[index].occludable && occlusion.Hides(m_Items[index].bounds)) continue;
        // Most stay where they are, and an item is large.
        if (kept != index) {
            m_Items[kept] = m_Items[index];
            m_Rankings[kept] = m_Rankings[index];
        }
        ++kept;
    }
    m_Items.resize(kept);
    m_Rankings.resize(kept);
}

void VisibleSet::AddQueuedMeshes() {
    uint64_t tie = kQueuedTies;
    for (const auto& entry : MeshQueue::Entries()) {
        const MeshDrawOptions& options = entry->options;
        if (!entry->mesh || !entry->material || (options.camera && options.camera != m_Camera)) continue;
        if (!m_Camera->cullingMask.Contains(options.layer)) continue;
        const DrawItem item{.mesh = entry->mesh.Get(),
                            .material = entry->material.Get(),
                            .properties = options.properties,
                            .subMesh = options.subMesh,
                            .toWorld = entry->toWorld[0],
                            .instances = std::span(entry->toWorld).first(entry->instanced ? entry->toWorld.size() : 0),
                            .bounds = entry->bounds,
                            .layer = options.layer,
                            .queued = true,
                            .receivesShadows = options.receiveShadows,
                            .usesLightProbes = options.useProbes,
                            .usesReflectionProbes = options.useProbes,
                            .castsFromBothSides = options.shadowCastingMode == ShadowCastingMode::TwoSided};
        Add(item, Judge(item.bounds, item.layer, options.shadowCastingMode), {}, item.material->RenderQueue(), tie++);
    }
}

void VisibleSet::AddCanvases() {
    m_Canvases.m_Camera = m_Camera;
    m_Canvases.m_Canvases.clear();
    CanvasQueue::Collecting().Fire(m_Canvases);
    uint64_t tie = kCanvasTies;

    for (const CanvasDraw& canvas : m_Canvases.m_Canvases) {
        if (m_Camera && !m_Camera->cullingMask.Contains(canvas.layer)) continue;
        for (const CanvasBatch& batch : canvas.batches) {
            if (!batch.mesh) continue;
            const DrawItem item{.mesh = batch.mesh.Get(),
                                .material = batch.material ? batch.material.Get() : &Material::DefaultUI(),
                                .properties = batch.properties,
                                .subMesh = batch.subMesh,
                                .toWorld = canvas.toWorld,
                                .bounds = {canvas.sortPosition, {}},
                                .layer = canvas.layer,
                                .canvas = &batch};
            // One queue for all batches, whatever their materials say, so that they keep their order.
            Add(item, {.seen = true}, {canvas.sortingLayerId, canvas.sortingOrder}, render_queue::kTransparent,
                tie++);
        }
    }
}

void VisibleSet::Add(const DrawItem& item, Verdict verdict, Placement placement, int queue, uint64_t tie) {
    if (verdict.casts && queue <= render_queue::kLastOpaque) m_Casters.push_back(item);
    if (!verdict.seen) return;

    const Vector3 offset = item.bounds.center - m_Eye;
    const float distance = !m_Camera ? 0 : m_Camera->orthographic ? glm::dot(offset, m_Forward) : glm::length(offset);
    const uint64_t band = OrderBits(SortingLayers::Rank(placement.sortingLayerId)) << 48 |
                          OrderBits(placement.sortingOrder) << 32 | uint64_t(queue) << 1 |
                          (item.surplus && queue <= render_queue::kLastOpaque);
    m_Items.push_back(item);
    m_Items.back().band = band;
    m_Rankings.push_back({band, StateBits(item, distance), distance, queue, item.layer, tie});
}

std::span<const DrawItem* const> VisibleSet::Sorted(QueueRange queues, LayerMask layers, DrawOrder order) {
    m_Keys.clear();
    for (uint32_t index = 0; index < m_Rankings.size(); ++index) {
        const Ranking& ranking = m_Rankings[index];
        if (ranking.queue < queues.lowest || ranking.queue > queues.highest || !layers.Contains(ranking.layer))
            continue;
        m_Keys.push_back(
            {ranking.band, order == DrawOrder::ByState ? ranking.state : ~DistanceBits(ranking.distance), ranking.tie,
             index});
    }
    SortKeys(queues, layers, order);
    return m_Sorted;
}

void VisibleSet::SortKeys(QueueRange queues, LayerMask layers, DrawOrder order) {
    const auto same = [&](const KnownOrder& known) {
        return known.camera == m_Camera && known.queues.lowest == queues.lowest &&
               known.queues.highest == queues.highest && known.layers == layers && known.order == order;
    };
    const auto before = [&](uint32_t a, uint32_t b) { return m_Keys[a] < m_Keys[b]; };
    auto known = std::ranges::find_if(m_KnownOrders, same);
    // The keys are all different, so that there is one order, however it is reached.
    if (known == m_KnownOrders.end() || known->keys.size() != m_Keys.size()) {
        if (known == m_KnownOrders.end()) {
            known = m_KnownOrders.begin() + m_NextKnownOrder;
            m_NextKnownOrder = (m_NextKnownOrder + 1) % m_KnownOrders.size();
            *known = {m_Camera, queues, layers, order, std::move(known->keys)};
        }
        known->keys.resize(m_Keys.size());
        std::iota(known->keys.begin(), known->keys.end(), 0);
        std::ranges::sort(known->keys, before);
    } else if (!MendOrder(known->keys, before)) {
        std::ranges::sort(known->keys, before);
    }
    m_Sorted.clear();
    for (const uint32_t key : known->keys) m_Sorted.push_back(&m_Items[m_Keys[key].item]);
}

}  // namespace noxa
