#include "engine/gfx/pipeline/mesh_batches.h"

#include <cstring>

#include "engine/core/time.h"
#include "engine/gfx/resources/mesh.h"

namespace noxa {
namespace {

// How many groups an item may move back past. Beyond that, looking costs more than the draw it might save.
constexpr size_t kLookBack = 32;
// The most vertices in one joined mesh.
constexpr uint32_t kMostVertices = 1 << 16;

constexpr Rect kEverywhere{-1e30f, -1e30f, 2e30f, 2e30f};

/// The screen's share that the box may cover, in clip space, or everywhere if part of it lies behind the eye.
Rect AreaOf(const Bounds& bounds, const Matrix4& worldToClip) {
    // The corners are the centre's image plus or minus those of the three half edges, added in that order.
    const Vector4 center = worldToClip * Vector4(bounds.center, 1);
    const Vector4 x = worldToClip[0] * bounds.extents.x, y = worldToClip[1] * bounds.extents.y,
                  z = worldToClip[2] * bounds.extents.z;
    Vector2 low(INFINITY), high(-INFINITY);
    for (int corner = 0; corner < 8; ++corner) {
        const Vector4 clip = (corner & 1 ? center + x : center - x) + (corner & 2 ? y : -y) + (corner & 4 ? z : -z);
        if (!(clip.w > 1e-6f)) return kEverywhere;
        const Vector2 point = Vector2(clip) / clip.w;
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    return Rect::MinMax(low, high);
}

/// Rectangles that only touch may share the pixels along their edge.
bool Meet(const Rect& a, const Rect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

Rect Around(const Rect& a, const Rect& b) {
    return Rect::MinMax(glm::min(a.Min(), b.Min()), glm::max(a.Max(), b.Max()));
}

}  // namespace

bool MeshBatches::SameValues(const PropertyBlock* a, const PropertyBlock* b) {
    // Blocks of one revision hold the same values.
    if (a == b || (a && b && a->Revision() != 0 && a->Revision() == b->Revision())) return true;
    const bool aEmpty = !a || a->IsEmpty(), bEmpty = !b || b->IsEmpty();
    if (aEmpty || bEmpty) return aEmpty && bEmpty;
    if (a->Entries().size() != b->Entries().size()) return false;
    for (size_t index = 0; index < a->Entries().size(); ++index) {
        const PropertyBlock::Entry& left = a->Entries()[index];
        const PropertyBlock::Entry& right = b->Entries()[index];
        if (left.id != right.id || left.kind != right.kind || left.count != right.count) return false;
        const bool same = left.kind == PropertyBlock::Kind::Texture
                              ? a->TextureOf(left) == b->TextureOf(right)
                              : std::ranges::equal(a->VectorsOf(left), b->VectorsOf(right));
        if (!same) return false;
    }
    return true;
}

namespace {

/// The streams that it has besides the positions, one bit each.
uint32_t StreamsOf(const MeshData& data) {
    const auto has = [](const auto& stream) { return stream.empty() ? 0u : 1u; };
    uint32_t streams = has(data.normals) | has(data.tangents) << 1 | has(data.colors) << 2;
    for (size_t channel = 0; channel < data.uvs.size(); ++channel) streams |= has(data.uvs[channel]) << (3 + channel);
    return streams;
}

}  // namespace

bool MeshBatches::DrawsNothing(const DrawItem& item) {
    return item.mesh && !item.canvas && item.mesh->IsReadable() && item.mesh->VertexCount() == 0 &&
           item.mesh->Data().indices.empty();
}

bool MeshBatches::IsSmall(const DrawItem& item) {
    return item.mesh && item.mesh->IsReadable() && item.mesh->VertexCount() <= MeshBatches::kSmallMesh &&
           item.instances.empty() && item.bones.empty() && glm::determinant(glm::mat3(item.toWorld)) > 0;
}

namespace {

/// Writes the item's vertices, placed in the world, over those of `joined` from `base` on.
void Place(const DrawItem& item, MeshData& joined, size_t base) {
    const MeshData& data = item.mesh->Data();
    // A placement is affine: the fourth row of the matrix takes no part.
    const glm::mat3 turn(item.toWorld);
    const Vector3 shift(item.toWorld[3]);
    for (size_t vertex = 0; vertex < data.positions.size(); ++vertex)
        joined.positions[base + vertex] = turn * data.positions[vertex] + shift;
    if (!data.normals.empty()) {
        const glm::mat3 turnNormal = glm::transpose(glm::inverse(turn));
        for (size_t vertex = 0; vertex < data.normals.size(); ++vertex)
            joined.normals[base + vertex] = glm::normalize(turnNormal * data.normals[vertex]);
    }
    for (size_t vertex = 0; vertex < data.tangents.size(); ++vertex) {
        const Vector4& tangent = data.tangents[vertex];
        joined.tangents[base + vertex] = Vector4(glm::normalize(turn * Vector3(tangent)), tangent.w);
    }
}

/// Writes all of the item's vertices, placed in the world, over those of `joined` from `base` on.
void Fill(const DrawItem& item, MeshData& joined, size_t base) {
    const MeshData& data = item.mesh->Data();
    Place(item, joined, base);
    std::ranges::copy(data.colors, joined.colors.begin() + static_cast<ptrdiff_t>(base));
    for (size_t channel = 0; channel < data.uvs.size(); ++channel) {
        std::ranges::copy(data.uvs[channel], joined.uvs[channel].begin() + static_cast<ptrdiff_t>(base));
    }
}

/// Makes room for so many more vertices in the streams that the item has.
void Grow(const MeshData& like, MeshData& joined, size_t count) {
    const size_t size = joined.positions.size() + count;
    joined.positions.resize(size);
    if (!like.normals.empty()) joined.normals.resize(size);
    if (!like.tangents.empty()) joined.tangents.resize(size);
    if (!like.colors.empty()) joined.colors.resize(size);
    for (size_t channel = 0; channel < like.uvs.size(); ++channel) {
        if (!like.uvs[channel].empty()) joined.uvs[channel].resize(size);
    }
}

constexpr uint32_t kNoSlot = UINT32_MAX;
// Vertices, or indices, that no member uses any more, beyond those in use and so many, make a pool start afresh.
constexpr size_t kMostUnused = 1024;

}  // namespace

MeshBatches::~MeshBatches() {
    for (const Pool& pool : m_Pools) {
        if (pool.mesh) pool.mesh->Destroy();
    }
}

bool MeshBatches::Fits(const Member& first, const Member& member) {
    return first.item->material == member.item->material && first.streams == member.streams &&
           SameValues(first.item->properties, member.item->properties);
}

bool MeshBatches::Covers(const Group& group, const Rect& area) const {
    if (!Meet(group.area, area)) return false;
    for (uint32_t member = group.first;; member = m_Next[member]) {
        if (Meet(m_Members[member].area, area)) return true;
        if (member == group.last) return false;
    }
}

void MeshBatches::Gather(std::span<const DrawItem* const> items, const std::function<bool(const DrawItem&)>& mayJoin,
                         const std::function<bool(const DrawItem& first, const DrawItem& item)>& alike,
                         const std::optional<Matrix4>& worldToClip) {
    LetGoOfUnused();
    m_Pass = std::exchange(m_PassFrame, Time::FrameCount()) == Time::FrameCount() ? m_Pass + 1 : 0;
    ++m_Gathering;
    m_Members.clear();
    m_Next.clear();
    m_Groups.clear();
    for (size_t at = 0; at < items.size(); ++at) {
        // The items, their meshes and blocks lie scattered: each is asked for some steps ahead, the item first.
        PrefetchAhead(items, at, sizeof(DrawItem), 8);
        if (at + 4 < items.size()) {
            if (items[at + 4]->mesh) items[at + 4]->mesh->PrefetchWhole();
            if (items[at + 4]->properties) __builtin_prefetch(items[at + 4]->properties);
        }
        const DrawItem* item = items[at];
        // A mesh without vertices or triangles draws nothing, wherever it stands; it takes no draw and parts no group.
        if (DrawsNothing(*item)) continue;
        const auto index = static_cast<uint32_t>(m_Members.size());
        const bool joinable = mayJoin(*item) && IsSmall(*item);
        const Rect area = joinable && worldToClip ? AreaOf(item->bounds, *worldToClip) : kEverywhere;
        m_Members.push_back({item, area, joinable ? StreamsOf(item->mesh->Data()) : 0});
        const Member& member = m_Members.back();
        m_Next.push_back(index);

        Group* joined = nullptr;
        if (joinable) {
            const auto vertices = static_cast<uint32_t>(item->mesh->VertexCount());
            const size_t oldest = m_Groups.size() > kLookBack ? m_Groups.size() - kLookBack : 0;
            for (size_t group = m_Groups.size(); group-- > oldest;) {
                Group& candidate = m_Groups[group];
                if (candidate.joinable && candidate.vertices + vertices <= kMostVertices &&
                    Fits(m_Members[candidate.first], member) && alike(*m_Members[candidate.first].item, *item)) {
                    joined = &candidate;
                    break;
                }
                // The item would be drawn before this group, which it must not lie under.
                if (worldToClip && (!candidate.joinable || Covers(candidate, area))) break;
            }
        }
        if (joined) {
            m_Next[joined->last] = index;
            joined->last = index;
            ++joined->count;
            joined->vertices += static_cast<uint32_t>(item->mesh->VertexCount());
            joined->area = Around(joined->area, area);
            joined->bounds.Encapsulate(item->bounds);
        } else {
            const auto vertices = joinable ? static_cast<uint32_t>(item->mesh->VertexCount()) : 0;
            Group& group = m_Groups.emplace_back(Group{index, index, 1, vertices, area, item->bounds, joinable});
            group.bounds.Encapsulate(item->bounds);
        }
    }
}

void MeshBatches::Draw(const std::function<void(const DrawItem& item)>& draw) {
    JoinAll();
    for (size_t index = 0; index < m_Groups.size(); ++index) {
        // Each draw calls the driver, which sweeps the caches: the next group's mesh is asked for one draw ahead, once
        // its item, asked for a draw before, has come.
        if (index + 2 < m_Groups.size()) {
            const auto* item = reinterpret_cast<const char*>(m_Members[m_Groups[index + 2].first].item);
            for (size_t offset = 0; offset < sizeof(DrawItem); offset += 64) __builtin_prefetch(item + offset);
        }
        if (index + 1 < m_Groups.size()) {
            if (const Mesh* next = m_Members[m_Groups[index + 1].first].item->mesh) next->Prefetch();
        }
        const Group& group = m_Groups[index];
        if (group.count == 1) {
            draw(*m_Members[group.first].item);
        } else {
            draw(Join(group));
        }
    }
}

void MeshBatches::LetGoOfUnused() {
    const int frame = Time::FrameCount();
    if (frame == m_SweptFrame) return;
    m_SweptFrame = frame;
    // What a scene left behind does not stay alive after it.
    for (Pool& pool : m_Pools) {
        if (!pool.mesh || frame - pool.lastUsed <= kKeptFrames) continue;
        pool.mesh->Destroy();
        pool = Pool{};
    }
}

uint32_t MeshBatches::PoolFor(uint32_t streams) {
    uint32_t free = kNoSlot;
    for (uint32_t index = 0; index < m_Pools.size(); ++index) {
        const Pool& pool = m_Pools[index];
        if (pool.mesh && pool.pass == m_Pass && pool.streams == streams) return index;
        if (!pool.mesh && free == kNoSlot) free = index;
    }
    if (free == kNoSlot && m_Pools.size() < kMostPools) {
        free = static_cast<uint32_t>(m_Pools.size());
        m_Pools.emplace_back();
    } else if (free == kNoSlot) {
        // Only a frame drawn very many times over without moving on fills them all; the one unused longest goes.
        free = static_cast<uint32_t>(
            std::ranges::min_element(m_Pools, {}, [](const Pool& pool) { return pool.lastUsed; }) - m_Pools.begin());
        m_Pools[free].mesh->Destroy();
        m_Pools[free] = Pool{};
    }
    Pool& pool = m_Pools[free];
    pool.mesh = Create<Mesh>();
    pool.pass = m_Pass;
    pool.streams = streams;
    return free;
}

void MeshBatches::Sweep(Pool& pool) {
    const int frame = Time::FrameCount();
    if (std::exchange(pool.sweptFrame, frame) == frame) return;
    pool.spare.clear();
    size_t unused = 0;
    for (uint32_t index = 0; index < pool.slots.size(); ++index) {
        const Slot& slot = pool.slots[index];
        if (frame - slot.lastUsed <= kKeptFrames) continue;
        pool.spare.push_back(index);
        unused += slot.vertexCount;
    }
    const size_t vertices = pool.mesh->Data().positions.size();
    if (unused <= vertices - unused + kMostUnused && pool.ownUnused <= pool.ownIndices.size() / 2 + kMostUnused) {
        return;
    }
    // Most of it lies unused: the members that come take new slots, from the start.
    pool.mesh->Edit().Clear();
    pool.slots.clear();
    pool.slotOf.clear();
    pool.spare.clear();
    pool.ownIndices.clear();
    pool.ownUnused = 0;
}

void MeshBatches::JoinAll() {
    m_Order.clear();
    m_UsedPools.clear();
    const int frame = Time::FrameCount();
    for (Group& group : m_Groups) {
        if (group.count == 1) continue;
        const uint32_t poolIndex = PoolFor(m_Members[group.first].streams);
        Pool& pool = m_Pools[poolIndex];
        if (pool.usedIn != m_Gathering) {
            pool.usedIn = m_Gathering;
            pool.parts = 0;
            pool.lastUsed = frame;
            m_UsedPools.push_back(poolIndex);
            Sweep(pool);
        }
        group.pool = poolIndex;
        group.part = pool.parts++;
        group.slots = static_cast<uint32_t>(m_Order.size());
        for (uint32_t member = group.first;; member = m_Next[member]) {
            m_Order.push_back(SlotFor(pool, *m_Members[member].item));
            if (member == group.last) break;
        }
    }
    for (const uint32_t poolIndex : m_UsedPools) WriteIndices(m_Pools[poolIndex], poolIndex);
}

uint32_t MeshBatches::SlotFor(Pool& pool, const DrawItem& item) {
    const Mesh& mesh = *item.mesh;
    const int frame = Time::FrameCount();
    const auto count = static_cast<uint32_t>(mesh.VertexCount());
    const auto fits = [&](const Slot& slot) {
        return slot.takenIn != m_Gathering && slot.mesh == &mesh && slot.meshId == mesh.InstanceId() &&
               slot.subMesh == item.subMesh && slot.vertexCount == count;
    };
    // A mesh that several renderers share has a slot for each; the one where it lies already is best.
    uint32_t found = kNoSlot;
    const auto [from, to] = pool.slotOf.equal_range(&mesh);
    for (auto at = from; at != to; ++at) {
        if (!fits(pool.slots[at->second])) continue;
        found = at->second;
        if (pool.slots[found].placement == item.toWorld) break;
    }
    // The others take a slot of the same size that no member has taken for a while, or one added at the end.
    bool whole = false;
    if (found == kNoSlot) {
        for (size_t at = 0; at < pool.spare.size(); ++at) {
            const Slot& slot = pool.slots[pool.spare[at]];
            if (slot.vertexCount != count || frame - slot.lastUsed <= kKeptFrames) continue;
            found = pool.spare[at];
            pool.spare[at] = pool.spare.back();
            pool.spare.pop_back();
            const auto [from, to] = pool.slotOf.equal_range(slot.mesh);
            const auto previous = std::find_if(from, to, [&](const auto& entry) { return entry.second == found; });
            if (previous != to) pool.slotOf.erase(previous);
            break;
        }
        if (found == kNoSlot) {
            found = static_cast<uint32_t>(pool.slots.size());
            const auto base = static_cast<uint32_t>(pool.mesh->Data().positions.size());
            Grow(mesh.Data(), pool.mesh->Edit(MeshChange{}), count);
            pool.slots.push_back({.firstVertex = base,
                                  .vertexCount = count,
                                  .firstIndex = kNoSlot,
                                  .ownFirst = 0,
                                  .ownCount = 0,
                                  .ownRoom = 0,
                                  .takenIn = 0,
                                  .writtenIn = 0});
        }
        Slot& slot = pool.slots[found];
        slot.mesh = &mesh;
        slot.meshId = mesh.InstanceId();
        pool.slotOf.emplace(&mesh, found);
        whole = true;
    }
    Slot& slot = pool.slots[found];
    whole = whole || slot.revision != mesh.Revision();
    if (whole) {
        Fill(item, pool.mesh->Edit({.firstVertex = slot.firstVertex, .vertexCount = count}), slot.firstVertex);
        KeepOwnIndices(pool, slot, item);
        slot.writtenIn = m_Gathering;
    } else if (slot.placement != item.toWorld) {
        Place(item,
              pool.mesh->Edit({.firstVertex = slot.firstVertex,
                               .vertexCount = count,
                               .streams = MeshChange::kPositions | MeshChange::kNormals | MeshChange::kTangents}),
              slot.firstVertex);
    }
    slot.revision = mesh.Revision();
    slot.subMesh = item.subMesh;
    slot.placement = item.toWorld;
    slot.lastUsed = frame;
    slot.takenIn = m_Gathering;
    return found;
}

void MeshBatches::WriteIndices(Pool& pool, uint32_t poolIndex) {
    // The pool's indices are those of its groups in the order of their draws. Only those that differ are written and
    // sent: a member whose indices already stand where they go, as those of a slot that was not written anew, is
    // passed over.
    const MeshData& data = pool.mesh->Data();
    const uint32_t previous = pool.indexedIn;
    pool.indexedIn = m_Gathering;
    size_t at = 0;
    uint32_t part = 0;
    bool partsDiffer = data.subMeshes.size() != pool.parts;
    for (const Group& group : m_Groups) {
        if (group.count == 1 || group.pool != poolIndex) continue;
        const size_t first = at;
        for (uint32_t member = 0; member < group.count; ++member) {
            Slot& slot = pool.slots[m_Order[group.slots + member]];
            const size_t count = slot.ownCount;
            const bool inPlace = slot.indexedIn == previous && slot.firstIndex == at && slot.writtenIn != m_Gathering &&
                                 at + count <= data.indices.size();
            slot.firstIndex = static_cast<uint32_t>(at);
            slot.indexedIn = m_Gathering;
            const uint32_t* source = pool.ownIndices.data() + slot.ownFirst;
            if (!inPlace && (at + count > data.indices.size() ||
                             std::memcmp(data.indices.data() + at, source, count * sizeof(uint32_t)) != 0)) {
                std::vector<uint32_t>& indices = pool.mesh
                                                     ->Edit({.vertexCount = 0,
                                                             .firstIndex = static_cast<uint32_t>(at),
                                                             .indexCount = static_cast<uint32_t>(count)})
                                                     .indices;
                if (indices.size() < at + count) indices.resize(at + count);
                std::memcpy(indices.data() + at, source, count * sizeof(uint32_t));
            }
            at += count;
        }
        const SubMesh run{static_cast<uint32_t>(first), static_cast<uint32_t>(at - first)};
        partsDiffer = partsDiffer || data.subMeshes[part].firstIndex != run.firstIndex ||
                      data.subMeshes[part].indexCount != run.indexCount;
        ++part;
    }
    if (data.indices.size() != at) pool.mesh->Edit(MeshChange{}).indices.resize(at);
    if (partsDiffer) {
        std::vector<SubMesh>& parts = pool.mesh->Edit(MeshChange{}).subMeshes;
        parts.clear();
        at = 0;
        for (const Group& group : m_Groups) {
            if (group.count == 1 || group.pool != poolIndex) continue;
            const size_t first = at;
            for (uint32_t member = 0; member < group.count; ++member)
                at += pool.slots[m_Order[group.slots + member]].ownCount;
            parts.push_back({static_cast<uint32_t>(first), static_cast<uint32_t>(at - first)});
        }
    }
}

void MeshBatches::KeepOwnIndices(Pool& pool, Slot& slot, const DrawItem& item) {
    const SubMesh part = item.mesh->GetSubMesh(item.subMesh);
    if (part.indexCount > slot.ownRoom) {
        pool.ownUnused += slot.ownRoom;
        slot.ownFirst = static_cast<uint32_t>(pool.ownIndices.size());
        slot.ownRoom = part.indexCount;
        pool.ownIndices.resize(pool.ownIndices.size() + part.indexCount);
    }
    slot.ownCount = part.indexCount;
    const uint32_t* source = item.mesh->Data().indices.data() + part.firstIndex;
    uint32_t* target = pool.ownIndices.data() + slot.ownFirst;
    for (size_t index = 0; index < part.indexCount; ++index) target[index] = slot.firstVertex + source[index];
}

const DrawItem& MeshBatches::Join(const Group& group) {
    const DrawItem& first = *m_Members[group.first].item;
    m_JoinedItem = first;
    m_JoinedItem.mesh = m_Pools[group.pool].mesh.Get();
    m_JoinedItem.subMesh = static_cast<int>(group.part);
    m_JoinedItem.toWorld = Matrix4(1);
    m_JoinedItem.bounds = group.bounds;
    m_JoinedItem.litAs = &first;
    m_JoinedItem.bentBy = nullptr;
    return m_JoinedItem;
}

}  // namespace noxa
