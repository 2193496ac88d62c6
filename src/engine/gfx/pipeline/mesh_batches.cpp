#include "engine/gfx/pipeline/mesh_batches.h"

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
    Vector2 low{INFINITY, INFINITY}, high{-INFINITY, -INFINITY};
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 sign{corner & 1 ? 1.f : -1.f, corner & 2 ? 1.f : -1.f, corner & 4 ? 1.f : -1.f};
        const Vector4 clip = worldToClip * Vector4(bounds.center + bounds.extents * sign, 1);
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
    if (a == b) return true;
    const bool aEmpty = !a || a->IsEmpty(), bEmpty = !b || b->IsEmpty();
    if (aEmpty || bEmpty) return aEmpty && bEmpty;
    if (a->Entries().size() != b->Entries().size()) return false;
    for (size_t index = 0; index < a->Entries().size(); ++index) {
        const PropertyBlock::Entry& left = a->Entries()[index];
        const PropertyBlock::Entry& right = b->Entries()[index];
        if (left.id != right.id || left.kind != right.kind || left.count != right.count) return false;
        const bool same = left.kind == PropertyBlock::Kind::Texture
                              ? a->GetTexture(left.id) == b->GetTexture(left.id)
                              : std::ranges::equal(a->GetVectorArray(left.id), b->GetVectorArray(left.id));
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

bool MeshBatches::IsSmall(const DrawItem& item) {
    return item.mesh && item.mesh->IsReadable() && item.mesh->VertexCount() <= MeshBatches::kSmallMesh &&
           item.instances.empty() && item.bones.empty() && glm::determinant(glm::mat3(item.toWorld)) > 0;
}

namespace {

/// Adds the item's sub-mesh, placed in the world, to `joined`.
void Append(const DrawItem& item, MeshData& joined) {
    const MeshData& data = item.mesh->Data();
    const auto base = static_cast<uint32_t>(joined.positions.size());
    const glm::mat3 turn(item.toWorld);
    const glm::mat3 turnNormal = glm::transpose(glm::inverse(turn));
    for (const Vector3& position : data.positions)
        joined.positions.push_back(Vector3(item.toWorld * Vector4(position, 1)));
    for (const Vector3& normal : data.normals) joined.normals.push_back(glm::normalize(turnNormal * normal));
    for (const Vector4& tangent : data.tangents) {
        joined.tangents.push_back(Vector4(glm::normalize(turn * Vector3(tangent)), tangent.w));
    }
    joined.colors.insert(joined.colors.end(), data.colors.begin(), data.colors.end());
    for (size_t channel = 0; channel < data.uvs.size(); ++channel) {
        joined.uvs[channel].insert(joined.uvs[channel].end(), data.uvs[channel].begin(), data.uvs[channel].end());
    }
    const SubMesh part = item.mesh->GetSubMesh(item.subMesh);
    for (uint32_t index = part.firstIndex; index < part.firstIndex + part.indexCount; ++index) {
        joined.indices.push_back(base + data.indices[index]);
    }
}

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
    m_Members.clear();
    m_Next.clear();
    m_Groups.clear();
    for (const DrawItem* item : items) {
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
}

bool MeshBatches::Holds(const Joined& joined, const Group& group) const {
    if (!joined.mesh || joined.meshes.size() != group.count) return false;
    size_t position = 0;
    for (uint32_t member = group.first;; member = m_Next[member]) {
        const DrawItem& item = *m_Members[member].item;
        if (joined.meshes[position] != std::pair<const Mesh*, uint32_t>(item.mesh, item.mesh->Revision()) ||
            joined.placements[position] != item.toWorld || joined.subMeshes[position] != item.subMesh) {
            return false;
        }
        ++position;
        if (member == group.last) return true;
    }
}

MeshBatches::Joined& MeshBatches::JoinedFor(const Group& group, size_t hint, bool& same) {
    // The passes of a frame and its cameras, a mirror's among them, each join groups of their own: a joined mesh is
    // found by what it holds, so that theirs do not take each other's place.
    same = true;
    if (hint < m_Joined.size() && Holds(m_Joined[hint], group)) return m_Joined[hint];
    for (Joined& joined : m_Joined) {
        if (Holds(joined, group)) return joined;
    }
    same = false;
    const int frame = Time::FrameCount();
    const auto free = [&](const Joined& joined) { return !joined.mesh || joined.lastUsed != frame; };
    if (hint < m_Joined.size() && free(m_Joined[hint])) return m_Joined[hint];
    const auto spare = std::ranges::find_if(m_Joined, free);
    if (spare != m_Joined.end()) return *spare;
    // Only a frame drawn very many times over without moving on fills them all; it then joins in place.
    if (m_Joined.size() >= kMostJoined) return m_Joined[hint % m_Joined.size()];
    return m_Joined.emplace_back();
}

const DrawItem& MeshBatches::Join(const Group& group, size_t index) {
    bool same = false;
    Joined& joined = JoinedFor(group, index, same);
    if (!joined.mesh) joined.mesh = Create<Mesh>();
    joined.lastUsed = Time::FrameCount();
    const auto members = [&](auto visit) {
        for (uint32_t member = group.first;; member = m_Next[member]) {
            visit(*m_Members[member].item);
            if (member == group.last) break;
        }
    };
    const DrawItem& first = *m_Members[group.first].item;
    Bounds bounds = first.bounds;
    members([&](const DrawItem& item) { bounds.Encapsulate(item.bounds); });
    if (!same) {
        joined.meshes.clear();
        joined.placements.clear();
        joined.subMeshes.clear();
        MeshData& data = joined.mesh->Edit();
        data.Clear();
        members([&](const DrawItem& item) {
            Append(item, data);
            joined.meshes.emplace_back(item.mesh, item.mesh->Revision());
            joined.placements.push_back(item.toWorld);
            joined.subMeshes.push_back(item.subMesh);
        });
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
