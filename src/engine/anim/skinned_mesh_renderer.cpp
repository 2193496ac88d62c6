/*
 * Bends a mesh by its bones, as matrices for the device or as vertices skinned on the processor,
 * and works out the bounds it is culled by. PrepareFigures may fill m_Prepared on the pool; Pose
 * later swaps that into m_Palette if it still holds, or makes it on the spot. GeometryFor hands
 * the palette out, while Bent and BakeMesh go on from it to posed vertices. The mesh's stamp and a
 * move count shared with the transforms tell what is out of date, so CountMoves must run before a
 * count is noted.
 */
#include "engine/anim/skinned_mesh_renderer.h"

#include "engine/anim/animator.h"
#include "engine/core/pool.h"
#include "engine/core/service.h"
#include "engine/core/threads.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_object.h"

namespace noxa {
namespace {

/// The same as `Normalized`, a little quicker, for the many normals of a posed mesh.
Vector3 Unit(Vector3 vector) {
    const float square = glm::dot(vector, vector);
    return square > 1e-10f ? vector * glm::inversesqrt(square) : Vector3(0);
}

// `to` must already have room for the vertex. Both may be the same mesh, as in BakeMesh, because a
// value is read before its place is written. The tangent's w is no part of the direction and is
// copied as it is.
void TransformVertex(const MeshData& from, MeshData& to, size_t vertex, const Matrix4& matrix) {
    to.positions[vertex] = TransformPoint(matrix, from.positions[vertex]);
    if (vertex < from.normals.size()) to.normals[vertex] = Unit(TransformVector(matrix, from.normals[vertex]));
    if (vertex < from.tangents.size()) {
        const Vector4 tangent = from.tangents[vertex];
        to.tangents[vertex] = {Unit(TransformVector(matrix, Vector3(tangent))), tangent.w};
    }
}

void Skin(const MeshData& rest, std::span<const Matrix4> palette, MeshData& posed) {
    for (size_t vertex = 0; vertex < rest.positions.size(); ++vertex) {
        const auto& [bones, weights] = rest.boneWeights[vertex];
        // An influence whose bone index lies outside the palette is skipped like one without
        // weight, which keeps the reads of `palette` below in range.
        const auto counts = [&](int i) { return weights[i] > 0 && bones[i] < palette.size(); };
        int influences = 0, last = 0;
        for (int i = 0; i < 4; ++i) {
            if (counts(i)) ++influences, last = i;
        }
        // Most vertices of a figure follow one bone, whose matrix is then the blend.
        if (influences == 1) {
            TransformVertex(rest, posed, vertex, palette[bones[last]]);
            continue;
        }
        Matrix4 blend(0);
        float total = 0;
        for (int i = 0; i < 4; ++i) {
            if (!counts(i)) continue;
            blend += palette[bones[i]] * weights[i];
            total += weights[i];
        }
        // Dividing by the total makes up for skipped influences: weights of 0.5 and 0.25 sum to
        // 0.75, and the blend is scaled by 4/3. With no influence at all, the identity leaves the
        // vertex at rest.
        TransformVertex(rest, posed, vertex, total > 0 ? blend * (1 / total) : Matrix4(1));
    }
}

}  // namespace

/// The enabled skins, and the frame's step that prepares their poses.
struct SkinnedMeshRenderer::Skins {
    Skins() {
        Application::On(Phase::Canvases).Connect([] { PrepareFigures(); });
    }

    std::vector<SkinnedMeshRenderer*> enabled;
    std::vector<std::pair<Animator*, SkinnedMeshRenderer*>> waiting;  // By figure.
    std::vector<size_t> figures;                                       // Where each figure begins in `waiting`.
};

void SkinnedMeshRenderer::Describe(TypeBuilder<SkinnedMeshRenderer>& type) {
    type.Field("sharedMesh", &SkinnedMeshRenderer::sharedMesh, Stored | Scripted)
        .Field("bones", &SkinnedMeshRenderer::bones, Stored | Scripted)
        .Field("rootBone", &SkinnedMeshRenderer::rootBone, Stored | Scripted)
        .Field("updateWhenOffscreen", &SkinnedMeshRenderer::updateWhenOffscreen, Stored | Scripted)
        .Method("BakeMesh", &SkinnedMeshRenderer::BakeMesh, Scripted);
}

Mesh* SkinnedMeshRenderer::PosedMesh() {
    if (!HasSkin()) return sharedMesh.Get();
    Pose();
    return Bent();
}

void SkinnedMeshRenderer::Pose() {
    if (m_PaletteFrom == Stamp() && StillHolds(m_PaletteSources)) return;
    if (!StillHolds(m_PreparedSources)) MakePalette(m_Prepared, m_PreparedSources);
    // Bones can move and still give the same matrices, as may happen when the figure and this
    // object move together. The count then stays, and Bent does not skin the vertices again.
    if (m_PaletteFrom != Stamp() || m_Prepared != m_Palette) ++m_PoseCount;
    // Matrices and sources are swapped as pairs, so that StillHolds goes on speaking of the right
    // palette. The old palette's storage is reused by the next MakePalette.
    std::swap(m_Palette, m_Prepared);
    std::swap(m_PaletteSources, m_PreparedSources);
    m_PaletteFrom = Stamp();
}

// Runs in a pool job when PrepareFigures asks for it, which has called CountMoves and ToLocal
// beforehand so that they have nothing left to do here. CountMoves comes first because it may
// raise the count that is noted at the end.
void SkinnedMeshRenderer::MakePalette(std::vector<Matrix4>& palette, PoseSources& sources) {
    CountMoves();
    const std::vector<Matrix4>& bindPoses = sharedMesh->Data().bindPoses;
    // The bones are asked for all at once, rather than waited for one after another.
    for (const Ref<Transform>& bone : bones) {
        if (const Transform* moving = bone.Get()) moving->Prefetch();
    }
    const Matrix4& toLocal = ToLocal();
    // The result is not needed. A cached ToLocal asks nothing of the transform, which has to be up
    // to date for its next move to be counted.
    GetTransform().LocalToWorld();
    palette.clear();
    for (size_t bone = 0; bone < bindPoses.size(); ++bone) palette.push_back(toLocal * BoneToWorld(bone, bindPoses));
    // The palette is thus one longer than the bind poses: with 20 of them, the identity is at
    // index 20. Bent cuts it off again before skinning.
    palette.push_back(Matrix4(1));
    // This object and every bone are up to date now: the next move of any of them is counted.
    sources.mesh = Stamp();
    if (sources.bones != bones) sources.bones = bones;
    sources.moves = m_Moves->moves;
}

bool SkinnedMeshRenderer::StillHolds(const PoseSources& sources) const {
    return sources.moves == m_Moves->moves && sources.mesh == Stamp() && sources.bones == bones;
}

void SkinnedMeshRenderer::CountMoves() {
    Transform& own = GetTransform();
    if (m_Counted.size() == bones.size() + 1 && m_Counted[0] == &own &&
        std::equal(bones.begin(), bones.end(), m_Counted.begin() + 1)) {
        return;
    }
    for (const Ref<Transform>& counted : m_Counted) {
        if (Transform* transform = counted.Get()) transform->StopCounting(*m_Moves);
    }
    m_Counted.assign(1, Ref<Transform>(own));
    m_Counted.insert(m_Counted.end(), bones.begin(), bones.end());
    for (const Ref<Transform>& counted : m_Counted) {
        if (Transform* transform = counted.Get()) transform->CountMoves(m_Moves);
    }
    // Whatever was made from other bones is out of date.
    ++m_Moves->moves;
}

void SkinnedMeshRenderer::PrepareFigures() {
    Skins& skins = Service<Skins>();
    skins.waiting.clear();
    for (SkinnedMeshRenderer* skin : skins.enabled) {
        // HasSkin comes before StillHolds, which may read the mesh's revision. A skin with either
        // palette still good needs no job, as Pose will find it.
        if (!skin->IsVisible() || !skin->HasSkin() || skin->StillHolds(skin->m_PaletteSources) ||
            skin->StillHolds(skin->m_PreparedSources)) {
            continue;
        }
        Animator* figure = skin->Figure();
        if (!figure) continue;
        // What the jobs share, or what would tell other skins of a move, is done here: the skin's own placement and
        // those above the figure are worked out, and the bones are counted.
        skin->CountMoves();
        skin->ToLocal();
        figure->GetTransform().LocalToWorld();
        skins.waiting.emplace_back(figure, skin);
    }
    // Which figure comes first matters to nobody: each palette is the same whichever thread makes it.
    std::ranges::sort(skins.waiting, std::less<>(), [](const auto& each) { return each.first; });
    skins.figures.clear();
    // After sorting, the skins of one figure are neighbours. Figures A, A, B, C, C give the starts
    // 0, 2 and 3, so the jobs take entries 0 to 1, 2, and 3 to 4.
    for (size_t i = 0; i < skins.waiting.size(); ++i) {
        if (i == 0 || skins.waiting[i].first != skins.waiting[i - 1].first) skins.figures.push_back(i);
    }
    ParallelFor(skins.figures.size(), [&skins](size_t figure) {
        const size_t end = figure + 1 < skins.figures.size() ? skins.figures[figure + 1] : skins.waiting.size();
        for (size_t i = skins.figures[figure]; i < end; ++i) {
            SkinnedMeshRenderer& skin = *skins.waiting[i].second;
            skin.MakePalette(skin.m_Prepared, skin.m_PreparedSources);
        }
    });
}

// The answer is kept, a null one too, until the hierarchy, the enabled animators or the bones
// change. Otherwise the nearest active animator at or above this object is taken, and a climb from
// the bones checks that they all belong to it.
Animator* SkinnedMeshRenderer::Figure() {
    if (m_Figure.lineage == Transform::LineageRevision() && m_Figure.animators == Animator::EnabledRevision() &&
        m_Figure.bones == bones) {
        return m_Figure.figure;
    }
    const auto animatorOf = [](const Transform& transform) {
        Animator* animator = transform.Owner().GetComponent<Animator>();
        return animator && animator->IsActiveAndEnabled() ? animator : nullptr;
    };
    Animator* figure = nullptr;
    for (const Transform* above = &GetTransform(); above && !figure; above = above->Parent()) figure = animatorOf(*above);
    // Every bone, and every transform between it and the figure, belongs to this figure and no other.
    const Transform* root = figure ? &figure->GetTransform() : nullptr;
    for (const Ref<Transform>& bone : bones) {
        // A missing bone leaves its vertices with this object, which is placed beforehand.
        const Transform* step = bone.Get();
        if (!step) continue;
        // The figure's own animator is not held against it, since the climb stops at `root`.
        // Meeting another active one clears `root`; running out of parents leaves `step` null,
        // which clears it below. Once it is cleared, the remaining bones are not climbed.
        while (root && step && step != root) {
            if (animatorOf(*step)) root = nullptr;
            else step = step->Parent();
        }
        if (!step) root = nullptr;
    }
    m_Figure = {Transform::LineageRevision(), Animator::EnabledRevision(), bones, root ? figure : nullptr};
    return m_Figure.figure;
}

Mesh* SkinnedMeshRenderer::Bent() {
    if (!HasSkin()) return sharedMesh.Get();
    if (m_PaletteFrom != Stamp()) Pose();
    const MeshData& rest = sharedMesh->Data();
    if (!m_Posed || m_PosedFrom != Stamp()) {
        if (!m_Posed) m_Posed = Create<Mesh>();
        m_Posed->Edit() = rest;
        m_Posed->Edit().boneWeights.clear();
        m_Posed->Edit().bindPoses.clear();
        m_PosedFrom = Stamp();
        // Pose counts begin at 0 and go up, so -1 matches none and the fresh copy is skinned
        // below.
        m_PosedPose = -1;
    }
    // Compares and notes the pose in one step, so further calls in the same pose skip the
    // skinning. Subtracting one is in range because MakePalette leaves at least the identity.
    if (std::exchange(m_PosedPose, m_PoseCount) != m_PoseCount)
        Skin(rest, std::span(m_Palette).first(m_Palette.size() - 1), m_Posed->Edit());
    return m_Posed.Get();
}

void SkinnedMeshRenderer::BakeMesh(Mesh& target) {
    if (sharedMesh == &target) throw Error("A mesh cannot be baked into itself");
    const Mesh* posed = PosedMesh();
    target.Clear();
    if (!posed) return;
    MeshData& baked = target.Edit() = posed->Data();
    // The posed mesh is in this object's space, where its scale does not show. At a scale of 2, a
    // vertex at (1, 0, 0) is baked to (2, 0, 0).
    const Matrix4 scale = Trs({}, {}, GetTransform().LossyScale());
    for (size_t vertex = 0; vertex < baked.positions.size(); ++vertex) TransformVertex(baked, baked, vertex, scale);
}

Bounds SkinnedMeshRenderer::WorldBounds() const {
    if (!sharedMesh) return {GetTransform().Position(), {}};
    if (!HasSkin()) return sharedMesh->GetBounds().Transformed(GetTransform().LocalToWorld());
    return updateWhenOffscreen ? BoundsOfBones() : BoundsAtRoot();
}

Bounds SkinnedMeshRenderer::BoundsOfBones() const {
    // A blended vertex lies between the places where each of its bones alone would put it.
    std::optional<Bounds> bounds;
    MeasureBones();
    const std::vector<Matrix4>& bindPoses = sharedMesh->Data().bindPoses;
    for (size_t bone = 0; bone < m_BoneBounds.size(); ++bone) {
        if (!m_BoneBounds[bone]) continue;
        const Bounds moved = m_BoneBounds[bone]->Transformed(BoneToWorld(bone, bindPoses));
        if (!bounds) bounds = moved;
        bounds->Encapsulate(moved);
    }
    return bounds ? *bounds : sharedMesh->GetBounds().Transformed(GetTransform().LocalToWorld());
}

Bounds SkinnedMeshRenderer::BoundsAtRoot() const {
    const Transform& carrier = rootBone ? *rootBone : GetTransform();
    // Brought up to date first, so that its revision tells this placement from every other.
    const Matrix4& toWorld = carrier.LocalToWorld();
    const int32_t carrierId = rootBone ? rootBone.Id() : carrier.InstanceId();
    const CarriedBounds from{Stamp(), carrierId, carrier.PlacementRevision(), rootBone ? RootSlot() : 0};
    if (from != m_BoundsFrom) {
        m_Bounds = sharedMesh->GetBounds().Transformed(rootBone ? toWorld * RootAtRest() : toWorld);
        m_BoundsFrom = from;
    }
    return m_Bounds;
}

size_t SkinnedMeshRenderer::RootSlot() const {
    const size_t count = std::min(bones.size(), sharedMesh->Data().bindPoses.size());
    // The slot found last is tried first and checked against the present bones, so a changed list
    // leads to a new search. With 20 bones and 18 bind poses, 18 are searched, and a root at index
    // 19 gives 18, meaning none.
    if (m_RootSlot < count && bones[m_RootSlot] == rootBone) return m_RootSlot;
    return m_RootSlot = std::find(bones.begin(), bones.begin() + count, rootBone) - bones.begin();
}

Matrix4 SkinnedMeshRenderer::RootAtRest() const {
    const size_t slot = RootSlot();
    const std::vector<Matrix4>& bindPoses = sharedMesh->Data().bindPoses;
    if (slot < std::min(bones.size(), bindPoses.size())) return bindPoses[slot];
    // Measured once for a root and not again when it moves: measured afresh each time, it would
    // cancel the root's placement, and the bounds would follow this object instead.
    if (m_RootRest.first != rootBone.Id()) {
        m_RootRest = {rootBone.Id(), rootBone->WorldToLocal() * GetTransform().LocalToWorld()};
    }
    return m_RootRest.second;
}

Renderer::Geometry SkinnedMeshRenderer::GeometryFor(const Camera&) {
    // The palette has one matrix more than there are bind poses, so `>=` keeps it to kMostBones at
    // most.
    if (!HasSkin() || sharedMesh->Data().bindPoses.size() >= shader_ids::kMostBones)
        return {PosedMesh(), GetTransform().LocalToWorld()};
    Pose();
    return {sharedMesh.Get(), GetTransform().LocalToWorld(), m_Palette};
}

void SkinnedMeshRenderer::Prefetch(int step) const {
    Renderer::Prefetch(step);
    // From the root's handle to its placement, which the bounds are checked by. The pose asks for its bones itself.
    if (step == 3) {
        rootBone.Prefetch();
        __builtin_prefetch(&m_BoundsFrom);
    }
    if (step == 2) {
        if (const Transform* root = rootBone.Get()) root->Prefetch();
    }
}

const Matrix4& SkinnedMeshRenderer::ToLocal() {
    const Transform& transform = GetTransform();
    // OnTransformChanged sets m_ToLocalOf to null, so this one comparison notices a move as well
    // as another transform.
    if (m_ToLocalOf != &transform) {
        WatchTransform();
        // Only a transform that is up to date tells of its next move.
        transform.LocalToWorld();
        m_ToLocal = transform.WorldToLocal();
        m_ToLocalOf = &transform;
    }
    return m_ToLocal;
}

void SkinnedMeshRenderer::OnEnable() {
    Renderer::OnEnable();
    std::vector<SkinnedMeshRenderer*>& enabled = Service<Skins>().enabled;
    m_SkinSlot = static_cast<int>(enabled.size());
    enabled.push_back(this);
    Application::On(Phase::Simulation).Connect(this, [this] {
        if (updateWhenOffscreen && HasSkin()) Pose();
    });
}

void SkinnedMeshRenderer::OnDisable() {
    Renderer::OnDisable();
    std::vector<SkinnedMeshRenderer*>& enabled = Service<Skins>().enabled;
    // The last skin takes the freed place: with A, B, C, D and B leaving, D moves to slot 1. When
    // this skin is itself the last, the next line writes its own slot, so -1 has to be set
    // afterwards.
    enabled[m_SkinSlot] = enabled.back();
    enabled[m_SkinSlot]->m_SkinSlot = m_SkinSlot;
    enabled.pop_back();
    m_SkinSlot = -1;
    Application::On(Phase::Simulation).Disconnect(this);
}

void SkinnedMeshRenderer::Dispose() {
    Renderer::Dispose();
    for (const Ref<Transform>& counted : m_Counted) {
        if (Transform* transform = counted.Get()) transform->StopCounting(*m_Moves);
    }
    m_Counted.clear();
    if (m_Posed) m_Posed->DestroyImmediate();
}

bool SkinnedMeshRenderer::HasSkin() const {
    if (!sharedMesh) return false;
    const MeshData& data = sharedMesh->Data();
    return !data.bindPoses.empty() && data.boneWeights.size() == data.positions.size();
}

Matrix4 SkinnedMeshRenderer::BoneToWorld(size_t bone, const std::vector<Matrix4>& bindPoses) const {
    const Transform* moving = bone < bones.size() ? bones[bone].Get() : nullptr;
    // The bind pose takes a vertex to the bone's space, and the bone takes it to the world. For a
    // missing bone both are left out; multiplied by ToLocal in MakePalette, this object's matrix
    // gives the identity, up to rounding, and the vertex stays at rest.
    return moving ? moving->LocalToWorld() * bindPoses[bone] : GetTransform().LocalToWorld();
}

void SkinnedMeshRenderer::MeasureBones() const {
    if (!HasSkin()) return m_BoneBounds.clear();
    if (std::exchange(m_MeasuredFrom, Stamp()) == Stamp()) return;

    const MeshData& data = sharedMesh->Data();
    m_BoneBounds.assign(data.bindPoses.size(), std::nullopt);
    for (size_t vertex = 0; vertex < data.positions.size(); ++vertex) {
        const auto& [moving, weights] = data.boneWeights[vertex];
        for (int i = 0; i < 4; ++i) {
            if (weights[i] <= 0 || moving[i] >= m_BoneBounds.size()) continue;
            auto& bounds = m_BoneBounds[moving[i]];
            // The box starts as a point at the first vertex: vertices at x = 5 and 7 give 5 to 7,
            // where one begun at the origin would reach from 0 to 7.
            if (!bounds) bounds = Bounds{data.positions[vertex], {}};
            bounds->Encapsulate(data.positions[vertex]);
        }
    }
}

}  // namespace noxa
