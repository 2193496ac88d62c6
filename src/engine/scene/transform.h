#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace noxa {

enum class Space { World, Self };
void Describe(TypeBuilder<Space>& type);

/// An object's placement and its place in the hierarchy. Every scene object has exactly one.
///
/// Adding a class derived from it to an object replaces the plain transform; handles follow, pointers do not.
class Transform : public Component {
public:
    static void Describe(TypeBuilder<Transform>& type);

    Transform* Parent() const { return m_Parent; }
    Transform& Root();
    /// Makes it the last child of `parent`, or a root of its scene. Throws if `parent` is a descendant or destroyed.
    void SetParent(Transform* parent, bool keepWorldPlacement = true);
    /// True for the transform itself too.
    bool IsChildOf(const Transform& ancestor) const;

    /// Copy the list before a walk that may change the hierarchy.
    std::span<Transform* const> Children() const { return m_Children; }
    int ChildCount() const { return static_cast<int>(m_Children.size()); }
    /// Throws for a bad index.
    Transform& Child(int index) const;
    /// A descendant by "a/b" path, inactive ones included; the empty path is the transform itself.
    Transform* Find(std::string_view path);

    int SiblingIndex() const;
    /// An index out of range means the last place.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(-1); }

    Vector3 LocalPosition() const { return m_Position; }
    Quaternion LocalRotation() const { return m_Rotation; }
    Vector3 LocalEulerAngles() const { return ToEuler(m_Rotation); }
    Vector3 LocalScale() const { return m_Scale; }
    void SetLocalPosition(Vector3 position);
    void SetLocalRotation(Quaternion rotation);
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(FromEuler(degrees)); }
    void SetLocalScale(Vector3 scale);
    /// Sets those that are given at once, as their setters would one after another.
    void SetLocalPlacement(std::optional<Vector3> position, std::optional<Quaternion> rotation,
                           std::optional<Vector3> scale);

    Vector3 Position() const { return Vector3(LocalToWorld()[3]); }
    Quaternion Rotation() const;
    Vector3 EulerAngles() const { return ToEuler(Rotation()); }
    /// The world scale, as far as it can be told when an ancestor skews.
    Vector3 LossyScale() const;
    void SetPosition(Vector3 position);
    void SetRotation(Quaternion rotation);
    void SetEulerAngles(Vector3 degrees) { SetRotation(FromEuler(degrees)); }

    Vector3 Right() const { return Rotation() * kRight; }
    Vector3 Up() const { return Rotation() * kUp; }
    Vector3 Forward() const { return Rotation() * kForward; }
    void SetForward(Vector3 direction) { SetRotation(LookRotation(direction)); }

    const Matrix4& LocalToWorld() const {
        if (m_Stale) Refresh();
        return m_LocalToWorld;
    }
    /// An axis of scale 0 maps to 0. Kept until the placement changes, as `LocalToWorld` is.
    Matrix4 WorldToLocal() const;
    Vector3 TransformPoint(Vector3 point) const { return noxa::TransformPoint(LocalToWorld(), point); }
    Vector3 InverseTransformPoint(Vector3 point) const;
    Vector3 TransformDirection(Vector3 direction) const { return Rotation() * direction; }
    Vector3 InverseTransformDirection(Vector3 direction) const { return glm::conjugate(Rotation()) * direction; }

    void Translate(Vector3 offset, Space space = Space::Self);
    void Rotate(Vector3 degrees, Space space = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    /// Does nothing if `point` is its own position.
    void LookAt(Vector3 point, Vector3 up = kUp);

    /// Asks for the memory that placing it and reading its placement touch, for a loop that visits many transforms and
    /// would otherwise wait for each in turn.
    void Prefetch() const {
        constexpr uintptr_t kLine = 64;
        const uintptr_t end = reinterpret_cast<uintptr_t>(&m_WorldToLocal);
        for (uintptr_t line = reinterpret_cast<uintptr_t>(&m_LocalToWorld) & ~(kLine - 1); line < end; line += kLine)
            __builtin_prefetch(reinterpret_cast<const void*>(line));
    }

    /// Tells one world placement of this transform from the others that it has had, for whoever keeps something worked
    /// out from it; 0 while the placement is out of date and still to be worked out.
    uint32_t PlacementRevision() const { return m_Stale ? 0 : m_Revision; }

    /// Counts the moves of the transforms that it is given to: each time one that was up to date goes out of date,
    /// and when one is destroyed. Whoever found them all up to date may take what it worked out from them as good
    /// while the count stays the same.
    struct MoveCount {
        uint64_t moves = 0;
    };
    /// Counts the moves of this transform in `count` too, until `StopCounting`.
    void CountMoves(const std::shared_ptr<MoveCount>& count);
    void StopCounting(const MoveCount& count);

    /// Changes whenever any transform gets another parent or none, for whoever keeps something worked out from the
    /// shape of the hierarchy.
    static uint32_t LineageRevision() { return s_LineageRevision; }

    /// Set by every change of the world placement, and cleared only by whoever uses it.
    bool HasChanged() const { return m_HasChanged; }
    void SetHasChanged(bool changed);

protected:
    /// For a derived transform that works its position out from something else: the position was set from outside.
    virtual void OnLocalPositionSet() {}
    /// The transform got another parent, or has just replaced a plain one. Runs for inactive objects too.
    virtual void OnAttached(bool /*keptWorldPlacement*/) {}
    /// Moves it without `OnLocalPositionSet`.
    void PlaceAt(Vector3 localPosition);

    void Dispose() override;

private:
    friend class Component;
    friend class ObjectBuilder;
    friend class SceneObject;
    friend class Scenes;

    static void CountLineageChange() { ++s_LineageRevision; }
    void Refresh() const;
    void Invalidate();
    void CountMove();
    void ForgetInverse();
    void Replace(Transform& old);
    std::vector<Transform*>* Siblings() const;
    void Unlink();

    // What placing and reading a transform touches comes first, in as few cache lines as it takes: a frame visits
    // thousands of transforms, most of which the caches no longer hold. See `Prefetch`.
    mutable Matrix4 m_LocalToWorld;
    mutable Quaternion m_WorldRotation;
    // Each of these holds for a transform only if it holds for all its descendants.
    mutable bool m_Stale = true;
    mutable bool m_InverseStale = true;
    bool m_HasChanged = true;
    bool m_Watched = false;
    Vector3 m_Position;
    Quaternion m_Rotation;
    Vector3 m_Scale{1};
    mutable uint32_t m_Revision = 0;    // Counts the placements worked out, skipping 0.
    MoveCount* m_FirstCount = nullptr;  // Of `m_MoveCounts`, which an invalidation then need not visit.
    Transform* m_Parent = nullptr;
    std::vector<Transform*> m_Children;
    // Most often one, of the skin that it bends; many skins may share a skeleton.
    std::vector<std::shared_ptr<MoveCount>> m_MoveCounts;
    mutable Matrix4 m_WorldToLocal;
    static inline uint32_t s_LineageRevision = 1;
};

}  // namespace noxa
