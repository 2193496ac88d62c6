#pragma once

#include "engine/gfx/renderers/renderer.h"
#include "engine/gfx/resources/mesh.h"
#include "engine/scene/transform.h"

namespace noxa {

class Animator;

/// Draws a mesh bent by bones. The device bends it where the shader can (the engine's shaders all can) and the bones
/// are few enough; otherwise it is skinned on the processor, only in a new pose. Vertices of a bone that is missing
/// stay where the mesh has them, relative to this object.
///
/// By default a skin is posed only when a camera sees it, and its bounds are the mesh's at rest, carried along by
/// `rootBone` (by this object when there is none), so culling it costs nothing per bone. `updateWhenOffscreen` poses
/// it every frame after the late updates, seen or not, and lets its bounds follow every bone.
///
/// After the late updates, the skins that cameras saw lately and whose pose has changed have their bones' matrices
/// worked out ahead on the pool, a job for each figure: the skins below one animator whose bones all lie below it
/// with no other animator between, so that no two jobs place the same transform. A camera that sees such a skin in
/// the same pose later in the frame finds it ready; whatever moves a bone after that only makes the skin pose itself
/// as it would have done.
class SkinnedMeshRenderer final : public Renderer {
public:
    static void Describe(TypeBuilder<SkinnedMeshRenderer>& type);

    /// The mesh in its present pose, in this object's space; null without a mesh. Good until the pose changes.
    Mesh* PosedMesh();
    /// Copies the present pose, scale included, for an object with this one's position and rotation.
    void BakeMesh(Mesh& target);

    Bounds WorldBounds() const override;
    Geometry GeometryFor(const Camera& camera) override;
    Mesh* BentOnProcessor() override { return Bent(); }
    void Prefetch(int step) const override;

    Ref<Mesh> sharedMesh;
    /// One for each of the mesh's bind poses.
    std::vector<Ref<Transform>> bones;
    /// Moves the bounds. One that is not among `bones` keeps the place relative to the mesh that it had when the
    /// bounds were first asked for.
    Ref<Transform> rootBone;
    bool updateWhenOffscreen = false;

    /// How many new poses it has taken.
    int PoseCount() const { return m_PoseCount; }

private:
    /// Tells one state of a mesh from every other.
    using MeshStamp = std::pair<int32_t, uint32_t>;

    struct Skins;

    /// What a palette was made from: the mesh and the bones, and the count of moves of this object and its bones
    /// then. Any move since makes it one to make again.
    struct PoseSources {
        MeshStamp mesh{};
        std::vector<Ref<Transform>> bones;
        std::optional<uint64_t> moves;
    };

    /// Makes ready the palettes of the skins that were seen and have moved, before the cameras cull.
    static void PrepareFigures();
    /// The animator whose job makes this skin's palette ahead, or null if it is made when a camera asks.
    Animator* Figure();

    void OnTransformChanged() override { m_ToLocalOf = nullptr; }
    void OnEnable() override;
    void OnDisable() override;
    void Dispose() override;
    MeshStamp Stamp() const { return {sharedMesh.Id(), sharedMesh->Revision()}; }
    bool HasSkin() const;
    /// Brings the bones' matrices up to date.
    void Pose();
    /// Makes the palette of the present pose, and notes what it was made from.
    void MakePalette(std::vector<Matrix4>& palette, PoseSources& sources);
    /// Whether the palette made from these would be the same now. Visits no bone.
    bool StillHolds(const PoseSources& sources) const;
    /// Has the moves of this object and of the present bones counted in `m_Moves`.
    void CountMoves();
    /// The mesh skinned on the processor in the present pose, without asking the bones again.
    Mesh* Bent();
    /// From the mesh's space to the world, for the vertices of one bone; `bindPoses` are the mesh's.
    Matrix4 BoneToWorld(size_t bone, const std::vector<Matrix4>& bindPoses) const;
    void MeasureBones() const;
    /// This object's world-to-local matrix, kept until the object moves or gets another transform.
    const Matrix4& ToLocal();
    Bounds BoundsOfBones() const;
    Bounds BoundsAtRoot() const;
    /// Where `rootBone` stands among the bones that have a bind pose; their count if it is none of them.
    size_t RootSlot() const;
    /// From the mesh's space to the root bone's, in the rest pose.
    Matrix4 RootAtRest() const;

    // Each bone's matrix from the mesh's space to this object's, and last the one for vertices that no bone moves.
    std::vector<Matrix4> m_Palette;
    MeshStamp m_PaletteFrom;
    PoseSources m_PaletteSources;
    // Made ahead on the pool, and taken if it still holds when a camera asks.
    std::vector<Matrix4> m_Prepared;
    PoseSources m_PreparedSources;
    std::shared_ptr<Transform::MoveCount> m_Moves = std::make_shared<Transform::MoveCount>();
    std::vector<Ref<Transform>> m_Counted;  // This object's transform, then the bones, as they were counted.
    /// What `Figure` found, and the shape of the hierarchy and the bones that it found it for.
    struct FigureFrom {
        uint32_t lineage = 0;
        uint32_t animators = 0;
        std::vector<Ref<Transform>> bones;
        Animator* figure = nullptr;
    };
    FigureFrom m_Figure;
    int m_SkinSlot = -1;
    int m_PoseCount = 0;
    Matrix4 m_ToLocal;
    const Transform* m_ToLocalOf = nullptr;  // None once it has moved.
    Ref<Mesh> m_Posed;
    MeshStamp m_PosedFrom;
    int m_PosedPose = -1;  // The pose count that m_Posed was skinned at.

    mutable MeshStamp m_MeasuredFrom;
    mutable std::vector<std::optional<Bounds>> m_BoneBounds;        // Of the vertices that each bone moves.
    mutable std::pair<int32_t, Matrix4> m_RootRest{0, Matrix4(1)};  // Of a root bone that is none of the bones, by id.
    mutable size_t m_RootSlot = 0;                                  // Where the root bone was found last.
    /// The bounds that the root carries, and what they were worked out from: the mesh, the transform that carries
    /// them (the root or this object) by id and revision, and the root's slot. Cameras ask every frame, and most
    /// figures stand still in most frames.
    struct CarriedBounds {
        bool operator==(const CarriedBounds&) const = default;

        MeshStamp mesh{};
        int32_t carrier = 0;
        uint32_t placement = 0;
        size_t slot = 0;
    };
    mutable CarriedBounds m_BoundsFrom;
    mutable Bounds m_Bounds;
};

}  // namespace noxa
