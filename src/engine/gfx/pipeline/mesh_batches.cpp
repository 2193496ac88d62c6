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

/// Four floats that the processor works on at once.
using Lanes = float __attribute__((vector_size(16)));

Lanes LanesOf(const Vector4& column) {
    Lanes lanes;
    std::memcpy(&lanes, &column, sizeof(lanes));
    return lanes;
}

/// The screen's share that the box may cover, in clip space, or everywhere if part of it lies behind the eye.
Rect AreaOf(const Bounds& bounds, const Matrix4& worldToClip) {
    // The corners are the centre's image plus or minus those of the three half edges, added in that order. Each sum
    // is worked out four numbers at a time.
    const Lanes center = LanesOf(worldToClip * Vector4(bounds.center, 1));
    const Lanes x = LanesOf(worldToClip[0]) * bounds.extents.x, y = LanesOf(worldToClip[1]) * bounds.extents.y,
                z = LanesOf(worldToClip[2]) * bounds.extents.z;
    const std::array<Lanes, 2> alongX{center - x, center + x};
    Lanes low{INFINITY, INFINITY, 0, 0}, high{-INFINITY, -INFINITY, 0, 0};
    for (int corner = 0; corner < 8; ++corner) {
        const Lanes clip = alongX[corner & 1] + (corner & 2 ? y : -y) + (corner & 4 ? z : -z);
        if (!(clip[3] > 1e-6f)) return kEverywhere;
        const Lanes point = clip / clip[3];
        low = point < low ? point : low;
        high = point > high ? point : high;
    }
    return Rect::MinMax({low[0], low[1]}, {high[0], high[1]});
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
    if (a == b) return true;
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

bool SameStreams(const MeshData& a, const MeshData& b) {
    const auto same = [](const auto& x, const auto& y) { return x.empty() == y.empty(); };
    return same(a.normals, b.normals) && same(a.tangents, b.tangents) && same(a.colors, b.colors) &&
           same(a.uvs[0], b.uvs[0]) && same(a.uvs[1], b.uvs[1]) && same(a.uvs[2], b.uvs[2]) && same(a.uvs[3], b.uvs[3]);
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
    const glm::mat3 turn(item.toWorld);
    // A placement is affine: the fourth row of the matrix takes no part. Each position is worked out in one go, a
    // column of the matrix at a time, in the order that the plain sum of products takes, so that it comes out the same
    // to the bit on either processor.
    const Lanes x = LanesOf(item.toWorld[0]), y = LanesOf(item.toWorld[1]), z = LanesOf(item.toWorld[2]),
                shift = LanesOf(item.toWorld[3]);
    const Vector3* from = data.positions.data();
    Vector3* to = joined.positions.data() + base;
    const size_t count = data.positions.size();
    const auto placed = [&](size_t vertex) {
        const Vector3& position = from[vertex];
        return x * position.x + y * position.y + z * position.z + shift;
    };
    // All four numbers go, and the fourth lands on the next vertex, which is written right after.
    for (size_t vertex = 0; vertex + 1 < count; ++vertex) {
        const Lanes lanes = placed(vertex);
        std::memcpy(&to[vertex], &lanes, sizeof(lanes));
    }
    if (count > 0) {
        const Lanes lanes = placed(count - 1);
        std::memcpy(&to[count - 1], &lanes, sizeof(Vector3));
    }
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
// Marks a slot that a member that moved is likely to keep; slots are far fewer.
constexpr uint32_t kMoved = 1u << 31;
// Vertices that no member uses any more, beyond twice those in use and so many, make a joined mesh start afresh.
constexpr size_t kMostUnused = 1024;
// Members of joined meshes that are remembered, at most.
constexpr size_t kMostHomes = 1 << 16;

}  // namespace

MeshBatches::~MeshBatches() {
    for (const Joined& joined : m_Joined) {
        if (joined.mesh) joined.mesh->Destroy();
    }
}

bool MeshBatches::Fits(const DrawItem& group, const DrawItem& item) {
    return group.material == item.material && SameValues(group.properties, item.properties) &&
           SameStreams(group.mesh->Data(), item.mesh->Data());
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
    if (m_Homes.size() <= m_Pass) m_Homes.resize(m_Pass + 1);
    m_Members.clear();
    m_Next.clear();
    m_Groups.clear();
    for (size_t at = 0; at < items.size(); ++at) {
        // The items and their meshes lie scattered: each is asked for some steps ahead, the item before its mesh.
        PrefetchAhead(items, at, sizeof(DrawItem), 8);
        if (at + 4 < items.size() && items[at + 4]->mesh) items[at + 4]->mesh->PrefetchWhole();
        const DrawItem* item = items[at];
        // A mesh without vertices or triangles draws nothing, wherever it stands; it takes no draw and parts no group.
        if (DrawsNothing(*item)) continue;
        const auto index = static_cast<uint32_t>(m_Members.size());
        const bool joinable = mayJoin(*item) && IsSmall(*item);
        const Rect area = joinable && worldToClip ? AreaOf(item->bounds, *worldToClip) : kEverywhere;
        m_Members.push_back({item, area});
        m_Next.push_back(index);

        Group* joined = nullptr;
        if (joinable) {
            const auto vertices = static_cast<uint32_t>(item->mesh->VertexCount());
            const size_t oldest = m_Groups.size() > kLookBack ? m_Groups.size() - kLookBack : 0;
            for (size_t group = m_Groups.size(); group-- > oldest;) {
                Group& candidate = m_Groups[group];
                if (candidate.joinable && candidate.vertices + vertices <= kMostVertices &&
                    Fits(*m_Members[candidate.first].item, *item) && alike(*m_Members[candidate.first].item, *item)) {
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
        } else {
            const auto vertices = joinable ? static_cast<uint32_t>(item->mesh->VertexCount()) : 0;
            m_Groups.push_back({index, index, 1, vertices, area, joinable});
        }
    }
}

void MeshBatches::Draw(const std::function<void(const DrawItem& item)>& draw) {
    size_t joinedCount = 0;
    for (size_t index = 0; index < m_Groups.size(); ++index) {
        // Each draw calls the driver, which sweeps the caches: the next group's mesh is asked for one draw ahead.
        if (index + 1 < m_Groups.size()) {
            if (const Mesh* next = m_Members[m_Groups[index + 1].first].item->mesh) next->Prefetch();
        }
        const Group& group = m_Groups[index];
        if (group.count == 1) {
            draw(*m_Members[group.first].item);
        } else {
            draw(Join(group, joinedCount++));
        }
    }
}

void MeshBatches::LetGoOfUnused() {
    const int frame = Time::FrameCount();
    if (frame == m_SweptFrame) return;
    m_SweptFrame = frame;
    for (Joined& joined : m_Joined) {
        if (!joined.mesh || frame - joined.lastUsed <= kKeptFrames) continue;
        joined.mesh->Destroy();
        joined = Joined{};
    }
    // What it says of members that are gone is only ever a guess that fails; it is not let grow without end.
    for (auto& homes : m_Homes) {
        if (homes.size() > kMostHomes) homes.clear();
    }
}

bool MeshBatches::IsPlacedIn(const Mesh& mesh, uint32_t joined, uint32_t slot) const {
    const Mesh::PlacedCopy& placed = mesh.placedCopy;
    return placed.keeper == this && placed.joined == joined && placed.slot == slot;
}

bool MeshBatches::Holds(const Joined& joined, const Group& group) const {
    if (!joined.mesh || joined.order.size() != group.count) return false;
    const auto index = static_cast<uint32_t>(&joined - m_Joined.data());
    size_t position = 0;
    for (uint32_t member = group.first;; member = m_Next[member]) {
        const DrawItem& item = *m_Members[member].item;
        const uint32_t slotIndex = joined.order[position];
        const Slot& slot = joined.slots[slotIndex];
        // A mesh that still says where it was placed is the one that was placed there; another one that now stands
        // in its memory is not, nor is one that several renderers share and that another slot took last.
        if (slot.mesh != item.mesh || slot.revision != item.mesh->Revision() || slot.subMesh != item.subMesh ||
            slot.placement != item.toWorld ||
            (!IsPlacedIn(*item.mesh, index, slotIndex) && slot.meshId != item.mesh->InstanceId())) {
            return false;
        }
        ++position;
        if (member == group.last) return true;
    }
}

MeshBatches::Joined& MeshBatches::JoinedFor(const Group& group, size_t hint) {
    // The passes of a frame and its cameras, a mirror's among them, each join groups of their own: one that holds
    // what another pass joined draws that, and one that holds most of a group's members is given it, so that
    // theirs do not take each other's place.
    if (hint < m_Joined.size() && Holds(m_Joined[hint], group)) return m_Joined[hint];
    const int frame = Time::FrameCount();
    const auto free = [&](const Joined& joined) {
        return !joined.mesh || (joined.lastUsed != frame && joined.pass == m_Pass);
    };
    m_Votes.assign(m_Joined.size(), 0);
    for (uint32_t member = group.first;; member = m_Next[member]) {
        const Mesh* mesh = m_Members[member].item->mesh;
        const Mesh::PlacedCopy& placed = mesh->placedCopy;
        if (placed.keeper == this && placed.pass == m_Pass) {
            if (placed.joined < m_Votes.size()) ++m_Votes[placed.joined];
        } else if (const auto home = m_Homes[m_Pass].find(mesh);
                   home != m_Homes[m_Pass].end() && home->second < m_Votes.size()) {
            ++m_Votes[home->second];
        }
        if (member == group.last) break;
    }
    for (int tries = 0; tries < 4; ++tries) {
        const auto best = std::ranges::max_element(m_Votes);
        if (best == m_Votes.end() || *best == 0) break;
        Joined& joined = m_Joined[best - m_Votes.begin()];
        if (free(joined) || Holds(joined, group)) return joined;
        *best = 0;
    }
    if (hint < m_Joined.size() && free(m_Joined[hint])) return m_Joined[hint];
    const auto spare = std::ranges::find_if(m_Joined, free);
    if (spare != m_Joined.end()) return *spare;
    // Only a frame drawn very many times over without moving on fills them all; it then joins in place.
    if (m_Joined.size() >= kMostJoined) return m_Joined[hint % m_Joined.size()];
    return m_Joined.emplace_back();
}

void MeshBatches::Update(Joined& joined, const Group& group) {
    const auto members = [&](auto visit) {
        for (uint32_t member = group.first;; member = m_Next[member]) {
            visit(*m_Members[member].item);
            if (member == group.last) break;
        }
    };
    const MeshData& like = m_Members[group.first].item->mesh->Data();
    if (!joined.mesh) joined.mesh = Create<Mesh>();
    Mesh& mesh = *joined.mesh;
    MeshData* data = nullptr;
    MeshChange change;
    // Starts afresh when its streams differ or too much of it is unused.
    if (!joined.slots.empty() &&
        (!SameStreams(mesh.Data(), like) || mesh.Data().positions.size() > 2 * size_t{group.vertices} + kMostUnused ||
         joined.ownUnused > joined.ownIndices.size() / 2 + kMostUnused)) {
        data = &mesh.Edit();
        data->Clear();
        joined.slots.clear();
        joined.order.clear();
        joined.slotOf.clear();
        joined.ownIndices.clear();
        joined.ownUnused = 0;
    }
    const auto edit = [&]() -> MeshData& {
        if (!data) data = &mesh.Edit(change);
        return *data;
    };
    const auto index = static_cast<uint32_t>(&joined - m_Joined.data());

    // Members keep their own slots, as long as they have as many vertices.
    for (Slot& slot : joined.slots) slot.taken = slot.written = false;
    m_Order.clear();
    // A mesh that several renderers share has a slot for each; the one where it lies already is best.
    const auto search = [&](const DrawItem& item, uint32_t count) {
        uint32_t found = kNoSlot;
        const auto [from, to] = joined.slotOf.equal_range(item.mesh);
        for (auto at = from; at != to; ++at) {
            const Slot& slot = joined.slots[at->second];
            if (slot.taken || slot.meshId != item.mesh->InstanceId() || slot.subMesh != item.subMesh ||
                slot.vertexCount != count) {
                continue;
            }
            found = at->second;
            if (slot.placement == item.toWorld) break;
        }
        if (found != kNoSlot) joined.slots[found].taken = true;
        return found;
    };
    // Most members find their slots where their meshes say that they were placed last. One that has moved since
    // takes its slot once the others have taken theirs, unless another renderer of the same mesh, which stands where
    // it did, has that slot.
    bool moved = false;
    members([&](const DrawItem& item) {
        const auto count = static_cast<uint32_t>(item.mesh->VertexCount());
        const Mesh::PlacedCopy& placed = item.mesh->placedCopy;
        if (placed.keeper == this && placed.joined == index && placed.slot < joined.slots.size()) {
            Slot& slot = joined.slots[placed.slot];
            if (!slot.taken && slot.mesh == item.mesh && slot.subMesh == item.subMesh && slot.vertexCount == count) {
                if (slot.placement == item.toWorld) {
                    slot.taken = true;
                    m_Order.push_back(placed.slot);
                } else {
                    moved = true;
                    m_Order.push_back(placed.slot | kMoved);
                }
                return;
            }
        }
        m_Order.push_back(search(item, count));
    });
    if (moved) {
        size_t position = 0;
        members([&](const DrawItem& item) {
            uint32_t& slotIndex = m_Order[position++];
            if (slotIndex == kNoSlot || !(slotIndex & kMoved)) return;
            slotIndex &= ~kMoved;
            Slot& slot = joined.slots[slotIndex];
            if (!slot.taken) {
                slot.taken = true;
            } else {
                slotIndex = search(item, static_cast<uint32_t>(item.mesh->VertexCount()));
            }
        });
    }
    // The others take a slot of the same size that no member uses, or one added at the end, and are written whole.
    bool indicesDue = m_Order != joined.order;
    size_t position = 0;
    size_t spare = 0;
    members([&](const DrawItem& item) {
        uint32_t& slotIndex = m_Order[position++];
        const auto count = static_cast<uint32_t>(item.mesh->VertexCount());
        bool whole = false;
        if (slotIndex == kNoSlot) {
            while (spare < joined.slots.size() &&
                   (joined.slots[spare].taken || joined.slots[spare].vertexCount != count)) {
                ++spare;
            }
            if (spare < joined.slots.size()) {
                slotIndex = static_cast<uint32_t>(spare);
                const auto [from, to] = joined.slotOf.equal_range(joined.slots[spare].mesh);
                const auto previous =
                    std::find_if(from, to, [&](const auto& entry) { return entry.second == slotIndex; });
                if (previous != to) joined.slotOf.erase(previous);
            } else {
                slotIndex = static_cast<uint32_t>(joined.slots.size());
                const auto base = static_cast<uint32_t>(mesh.Data().positions.size());
                Grow(like, edit(), count);
                joined.slots.push_back({.firstVertex = base,
                                        .vertexCount = count,
                                        .firstIndex = kNoSlot,
                                        .ownFirst = 0,
                                        .ownCount = 0,
                                        .ownRoom = 0});
            }
            spare = slotIndex + 1;
            Slot& slot = joined.slots[slotIndex];
            slot.taken = true;
            slot.mesh = item.mesh;
            slot.meshId = item.mesh->InstanceId();
            joined.slotOf.emplace(item.mesh, slotIndex);
            whole = true;
        }
        Slot& slot = joined.slots[slotIndex];
        whole = whole || slot.revision != item.mesh->Revision();
        if (whole) {
            change.Add({.firstVertex = slot.firstVertex, .vertexCount = count});
            Fill(item, edit(), slot.firstVertex);
            KeepOwnIndices(joined, slot, item);
            indicesDue = true;
            slot.written = true;
        } else if (slot.placement != item.toWorld) {
            change.Add({.firstVertex = slot.firstVertex,
                        .vertexCount = count,
                        .streams = MeshChange::kPositions | MeshChange::kNormals | MeshChange::kTangents});
            Place(item, edit(), slot.firstVertex);
        }
        slot.revision = item.mesh->Revision();
        slot.subMesh = item.subMesh;
        slot.placement = item.toWorld;
        // The mesh says where it was placed last. Where it was placed in another pass, or in this one when another
        // grouping has taken it over, the table keeps.
        Mesh::PlacedCopy& placed = item.mesh->placedCopy;
        const auto pass = static_cast<uint32_t>(m_Pass);
        if (placed.keeper != this) {
            m_Homes[m_Pass][item.mesh] = index;
        } else if (placed.pass != pass && placed.pass < m_Homes.size()) {
            m_Homes[placed.pass][item.mesh] = placed.joined;
        }
        placed = {.keeper = this, .pass = pass, .joined = index, .slot = slotIndex};
    });
    // The indices give the order of the draw; only those that differ are sent. A member whose indices already stand
    // where they go, as those of a slot that was not written anew, is passed over.
    if (indicesDue) {
        std::vector<uint32_t>& indices = edit().indices;
        size_t at = 0, firstChanged = SIZE_MAX, lastChanged = 0;
        position = 0;
        members([&](const DrawItem&) {
            Slot& slot = joined.slots[m_Order[position++]];
            const size_t count = slot.ownCount;
            const bool inPlace = slot.firstIndex == at && !slot.written && at + count <= indices.size();
            slot.firstIndex = static_cast<uint32_t>(at);
            if (inPlace) {
                at += count;
                return;
            }
            if (indices.size() < at + count) indices.resize(at + count);
            const uint32_t* source = joined.ownIndices.data() + slot.ownFirst;
            uint32_t* target = indices.data() + at;
            if (std::memcmp(target, source, count * sizeof(uint32_t)) != 0) {
                std::memcpy(target, source, count * sizeof(uint32_t));
                firstChanged = std::min(firstChanged, at);
                lastChanged = at + count - 1;
            }
            at += count;
        });
        indices.resize(at);
        // The others' indices have been written over, or cut off.
        for (Slot& slot : joined.slots) {
            if (!slot.taken) slot.firstIndex = kNoSlot;
        }
        if (firstChanged != SIZE_MAX) {
            change.Add({.vertexCount = 0,
                        .firstIndex = static_cast<uint32_t>(firstChanged),
                        .indexCount = static_cast<uint32_t>(lastChanged + 1 - firstChanged)});
        }
        joined.order = m_Order;
    }
    if (data) mesh.Edit(change);
}

void MeshBatches::KeepOwnIndices(Joined& joined, Slot& slot, const DrawItem& item) {
    const SubMesh part = item.mesh->GetSubMesh(item.subMesh);
    if (part.indexCount > slot.ownRoom) {
        joined.ownUnused += slot.ownRoom;
        slot.ownFirst = static_cast<uint32_t>(joined.ownIndices.size());
        slot.ownRoom = part.indexCount;
        joined.ownIndices.resize(joined.ownIndices.size() + part.indexCount);
    }
    slot.ownCount = part.indexCount;
    const uint32_t* source = item.mesh->Data().indices.data() + part.firstIndex;
    uint32_t* target = joined.ownIndices.data() + slot.ownFirst;
    for (size_t index = 0; index < part.indexCount; ++index) target[index] = slot.firstVertex + source[index];
}

const DrawItem& MeshBatches::Join(const Group& group, size_t index) {
    Joined& joined = JoinedFor(group, index);
    joined.pass = m_Pass;
    Update(joined, group);
    joined.lastUsed = Time::FrameCount();
    const DrawItem& first = *m_Members[group.first].item;
    Bounds bounds = first.bounds;
    for (uint32_t member = group.first;; member = m_Next[member]) {
        bounds.Encapsulate(m_Members[member].item->bounds);
        if (member == group.last) break;
    }
    m_JoinedItem = first;
    m_JoinedItem.mesh = joined.mesh.Get();
    m_JoinedItem.subMesh = 0;
    m_JoinedItem.toWorld = Matrix4(1);
    m_JoinedItem.bounds = bounds;
    m_JoinedItem.bentBy = nullptr;
    return m_JoinedItem;
}

}  // namespace noxa
