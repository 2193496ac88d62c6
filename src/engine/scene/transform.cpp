/*
 * Keeps local position, rotation and scale as the source, and works out world values when they are
 * asked for. A change marks the transform and its descendants as stale through Invalidate; the
 * next read of a world value runs Refresh, which brings stale ancestors up to date first. World
 * setters convert to the parent's space and end in the local setters. The inverse matrix has its
 * own flag and is worked out separately. Hierarchy changes edit sibling lists, which belong to the
 * parent or, for roots, to the scene.
 */
#include "engine/scene/transform.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace noxa {
namespace {

// A divisor of 0 gives 0 instead of infinity or NaN: (6, 4, 5) by (2, 0, 1) is (3, 0, 5).
Vector3 DivideOrZero(Vector3 a, Vector3 b) {
    return {b.x == 0 ? 0 : a.x / b.x, b.y == 0 ? 0 : a.y / b.y, b.z == 0 ? 0 : a.z / b.z};
}

}  // namespace

void Describe(TypeBuilder<Space>& type) {
    type.Constant("World", Space::World).Constant("Self", Space::Self);
}

// Only the three local values are `Stored`, as the other placement values follow from them and the
// parent. Each `Defaults` belongs to the method before it.
void Transform::Describe(TypeBuilder<Transform>& type) {
    using T = Transform;
    type.Property("localPosition", &T::LocalPosition, &T::SetLocalPosition, Stored | Scripted)
        .Property("localRotation", &T::LocalRotation, &T::SetLocalRotation, Stored | Scripted)
        .Property("localScale", &T::LocalScale, &T::SetLocalScale, Stored | Scripted)
        .Property("localEulerAngles", &T::LocalEulerAngles, &T::SetLocalEulerAngles, Scripted)
        .Property("position", &T::Position, &T::SetPosition, Scripted)
        .Property("rotation", &T::Rotation, &T::SetRotation, Scripted)
        .Property("eulerAngles", &T::EulerAngles, &T::SetEulerAngles, Scripted)
        .Property("lossyScale", &T::LossyScale, Scripted)
        .Property("right", &T::Right, Scripted)
        .Property("up", &T::Up, Scripted)
        .Property("forward", &T::Forward, &T::SetForward, Scripted)
        .Property("localToWorldMatrix", &T::LocalToWorld, Scripted)
        .Property("worldToLocalMatrix", &T::WorldToLocal, Scripted)
        .Property("hasChanged", &T::HasChanged, &T::SetHasChanged, Scripted)
        .Property(
            "parent", &T::Parent, [](T& self, T* parent) { self.SetParent(parent); }, Scripted)
        .Property("root", &T::Root, Scripted)
        .Property("childCount", &T::ChildCount, Scripted)
        .Method("SetParent", &T::SetParent, Scripted)
        .Defaults(true)
        .Method("IsChildOf", &T::IsChildOf, Scripted)
        .Method("GetChild", &T::Child, Scripted)
        .Method("Find", &T::Find, Scripted)
        .Method("GetSiblingIndex", &T::SiblingIndex, Scripted)
        .Method("SetSiblingIndex", &T::SetSiblingIndex, Scripted)
        .Method("SetAsFirstSibling", &T::SetAsFirstSibling, Scripted)
        .Method("SetAsLastSibling", &T::SetAsLastSibling, Scripted)
        .Method("TransformPoint", &T::TransformPoint, Scripted)
        .Method("InverseTransformPoint", &T::InverseTransformPoint, Scripted)
        .Method("TransformDirection", &T::TransformDirection, Scripted)
        .Method("InverseTransformDirection", &T::InverseTransformDirection, Scripted)
        .Method("Translate", &T::Translate, Scripted)
        .Defaults(Space::Self)
        .Method("Rotate", &T::Rotate, Scripted)
        .Defaults(Space::Self)
        .Method("RotateAround", &T::RotateAround, Scripted)
        .Method("LookAt", &T::LookAt, Scripted)
        .Defaults(kUp)
        .Method(
            "LookAt", [](T& self, const T& target) { self.LookAt(target.Position()); }, Scripted);
}

Transform& Transform::Root() {
    return m_Parent ? m_Parent->Root() : *this;
}

void Transform::SetParent(Transform* parent, bool keepWorldPlacement) {
    if (parent == m_Parent || Owner().IsBeingDestroyed()) return;
    // A loop in the hierarchy would keep the recursive walks from ending.
    if (parent && parent->IsChildOf(*this)) throw Error(Format("{0} cannot become its own descendant", Owner().Path()));
    if (parent && parent->Owner().IsBeingDestroyed()) throw Error(Format("The new parent of {0} is destroyed", Name()));

    if (keepWorldPlacement) {
        // World values are read while the old parent is still linked, as they depend on it.
        const Vector3 position = Position();
        const Quaternion rotation = Rotation();
        const Vector3 scale = LossyScale();
        // Expresses the world values in the new parent's space: a world scale of 6 under a parent
        // of scale 2 becomes 3. Where the parent's scale is 0, the axis gets 0.
        m_Position = parent ? parent->InverseTransformPoint(position) : position;
        m_Rotation = parent ? glm::conjugate(parent->Rotation()) * rotation : rotation;
        m_Scale = parent ? DivideOrZero(scale, parent->LossyScale()) : scale;
    }
    Owner().MoveTo(parent, Owner().m_Scene, keepWorldPlacement);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    return this == &ancestor || (m_Parent && m_Parent->IsChildOf(ancestor));
}

Transform& Transform::Child(int index) const {
    if (index < 0 || index >= ChildCount()) throw Error(Format("{0} has no child {1}", Owner().Path(), index));
    return *m_Children[index];
}

// Names need not be unique: if the first child "a" has no "b", the path "a/b" is tried on the next
// child "a".
Transform* Transform::Find(std::string_view path) {
    if (path.empty()) return this;
    const size_t slash = std::min(path.find('/'), path.size());
    for (Transform* child : m_Children) {
        if (child->Name() != path.substr(0, slash)) continue;
        if (Transform* found = child->Find(path.substr(std::min(slash + 1, path.size())))) return found;
    }
    return nullptr;
}

// Null for a root outside every scene, such as a template, so callers have to test it.
std::vector<Transform*>* Transform::Siblings() const {
    if (m_Parent) return &m_Parent->m_Children;
    return Owner().m_Scene ? &Owner().m_Scene->m_Roots : nullptr;
}

int Transform::SiblingIndex() const {
    const auto* siblings = Siblings();
    return siblings ? static_cast<int>(std::ranges::find(*siblings, this) - siblings->begin()) : 0;
}

// `index` is the place after the move. With A, B, C, moving A to 2 erases it first, and inserting
// at 2 then gives B, C, A.
void Transform::SetSiblingIndex(int index) {
    auto* siblings = Siblings();
    if (!siblings) return;
    const int last = static_cast<int>(siblings->size()) - 1;
    if (index < 0 || index > last) index = last;
    if ((*siblings)[index] == this) return;
    std::erase(*siblings, this);
    siblings->insert(siblings->begin() + index, this);
    if (m_Parent) m_Parent->Owner().NotifyComponents(&Component::OnChildrenChanged, false);
}

// Must run while parent and scene are still the old ones, since they lead to the list that holds
// this transform. `base` points one past the element found, hence the - 1.
void Transform::Unlink() {
    // From the back, which is where a tree that is being destroyed loses its children.
    if (auto* siblings = Siblings()) siblings->erase(std::find(siblings->rbegin(), siblings->rend(), this).base() - 1);
    m_Parent = nullptr;
    CountLineageChange();
}

void Transform::Replace(Transform& old) {
    // Comes before the parent is taken over, because `old.Siblings` goes by it.
    if (auto* siblings = old.Siblings()) std::ranges::replace(*siblings, &old, this);
    m_Parent = std::exchange(old.m_Parent, nullptr);
    m_Children = std::exchange(old.m_Children, {});
    CountLineageChange();
    for (Transform* child : m_Children) {
        child->m_Parent = this;
        // This transform starts out stale, so no child may stay marked as up to date; a later
        // invalidation would stop here and miss it.
        child->Invalidate();
    }
    m_Position = old.m_Position;
    m_Rotation = old.m_Rotation;
    m_Scale = old.m_Scale;
    m_Watched = old.m_Watched;
    m_MoveCounts = std::exchange(old.m_MoveCounts, {});
    m_FirstCount = std::exchange(old.m_FirstCount, nullptr);
    old.SetEnabled(false);
    TakeIdentityOf(old);
    // Counted by hand, because `Invalidate` returns early on a transform that is already stale.
    // Whoever keeps results from the old one must see the count change.
    CountMove();
}

void Transform::PlaceAt(Vector3 localPosition) {
    if (std::exchange(m_Position, localPosition) != localPosition) Invalidate();
}

void Transform::SetLocalPosition(Vector3 position) {
    PlaceAt(position);
    OnLocalPositionSet();
}

void Transform::SetLocalRotation(Quaternion rotation) {
    if (rotation == m_Rotation) return;
    // A squared length within 1e-6 of 1 is stored unchanged, so reading and setting a rotation
    // again does not alter it. Others are normalized: a squared length of 4 means dividing by 2.
    m_Rotation = std::abs(glm::dot(rotation, rotation) - 1) < 1e-6f ? rotation : glm::normalize(rotation);
    Invalidate();
}

void Transform::SetLocalPlacement(std::optional<Vector3> position, std::optional<Quaternion> rotation,
                                  std::optional<Vector3> scale) {
    // One invalidation for all, which spares a walk of the descendants for each.
    bool moved = false;
    if (position && *position != m_Position) m_Position = *position, moved = true;
    if (rotation && *rotation != m_Rotation) {
        m_Rotation = std::abs(glm::dot(*rotation, *rotation) - 1) < 1e-6f ? *rotation : glm::normalize(*rotation);
        moved = true;
    }
    if (scale && *scale != m_Scale) m_Scale = *scale, moved = true;
    if (moved) Invalidate();
    // Runs after all three are stored, so the hook sees the new rotation and scale, and runs for
    // an unchanged position too.
    if (position) OnLocalPositionSet();
}

void Transform::SetLocalScale(Vector3 scale) {
    if (std::exchange(m_Scale, scale) != scale) Invalidate();
}

Quaternion Transform::Rotation() const {
    if (m_Stale) Refresh();
    return m_WorldRotation;
}

// Takes the world rotation out of the world matrix and reads the diagonal; what skew leaves beside
// it is dropped. Without rotations, scale 3 under scale 2 gives 6.
Vector3 Transform::LossyScale() const {
    if (!m_Parent) return m_Scale;
    const glm::mat3 unrotated = glm::mat3_cast(glm::conjugate(Rotation())) * glm::mat3(LocalToWorld());
    return {unrotated[0][0], unrotated[1][1], unrotated[2][2]};
}

void Transform::SetPosition(Vector3 position) {
    SetLocalPosition(m_Parent ? m_Parent->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(Quaternion rotation) {
    SetLocalRotation(m_Parent ? glm::conjugate(m_Parent->Rotation()) * rotation : rotation);
}

Matrix4 Transform::WorldToLocal() const {
    if (!m_InverseStale) return m_WorldToLocal;
    // Undoes position, then rotation, then scale, the reverse of how `Trs` applies them. A general
    // matrix inverse would break down on a scale of 0.
    const Matrix4 fromParent = Trs({}, {}, DivideOrZero(Vector3(1), m_Scale)) *
                               glm::mat4_cast(glm::conjugate(m_Rotation)) * Trs(-m_Position, {}, Vector3(1));
    // This brings the parent's inverse up to date as well, so a current inverse never hangs below
    // a stale one.
    m_WorldToLocal = m_Parent ? fromParent * m_Parent->WorldToLocal() : fromParent;
    m_InverseStale = false;
    return m_WorldToLocal;
}

// Ancestors are undone from the root down, then this transform. With position (1, 0, 0), scale 2
// and no rotation, (5, 0, 0) becomes (2, 0, 0).
Vector3 Transform::InverseTransformPoint(Vector3 point) const {
    if (m_Parent) point = m_Parent->InverseTransformPoint(point);
    return DivideOrZero(glm::conjugate(m_Rotation) * (point - m_Position), m_Scale);
}

void Transform::Translate(Vector3 offset, Space space) {
    SetPosition(Position() + (space == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(Vector3 degrees, Space space) {
    if (space == Space::Self) {
        // Multiplying from the right turns about its own axes, from the left about the world's.
        SetLocalRotation(m_Rotation * FromEuler(degrees));
    } else {
        SetRotation(FromEuler(degrees) * Rotation());
    }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    const Quaternion turn = AngleAxis(degrees, axis);
    SetPosition(point + turn * (Position() - point));
    SetRotation(turn * Rotation());
}

void Transform::LookAt(Vector3 point, Vector3 up) {
    if (!Approximately(point, Position())) SetRotation(LookRotation(point - Position(), up));
}

void Transform::SetHasChanged(bool changed) {
    // Only a transform that is up to date notices its next change.
    if (m_Stale) Refresh();
    m_HasChanged = changed;
}

void Transform::Refresh() const {
    m_LocalToWorld = Trs(m_Position, m_Rotation, m_Scale);
    m_WorldRotation = m_Rotation;
    if (m_Parent) {
        // `LocalToWorld` refreshes a stale parent, and only after that may the next line read the
        // parent's `m_WorldRotation` directly.
        m_LocalToWorld = m_Parent->LocalToWorld() * m_LocalToWorld;
        m_WorldRotation = m_Parent->m_WorldRotation * m_Rotation;
    }
    // 0 stands for a stale placement in `PlacementRevision`, so 4294967295 is followed by 1.
    if (++m_Revision == 0) m_Revision = 1;
    m_Stale = false;
}

// A stale transform has only stale descendants, so the walk stops there. Several changes without a
// read of world values between them cost one walk.
void Transform::Invalidate() {
    // The inverse may have been asked for since: it is forgotten, and nothing is told twice.
    if (m_Stale) return ForgetInverse();
    m_Stale = m_InverseStale = m_HasChanged = true;
    if (m_FirstCount) CountMove();
    // Descendants are marked before this object's watchers run, so a watcher that reads their
    // placement gets the new one.
    for (Transform* child : m_Children) child->Invalidate();
    if (!m_Watched) return;
    for (Component* component : Owner().m_TransformWatchers) component->OnTransformChanged();
}

// The list shares ownership, so a use count of 1 means that only this transform still holds the
// count. One given twice is stored once.
void Transform::CountMoves(const std::shared_ptr<MoveCount>& count) {
    // Counts that nobody reads any more go first.
    std::erase_if(m_MoveCounts, [](const auto& each) { return each.use_count() == 1; });
    if (std::ranges::find(m_MoveCounts, count) == m_MoveCounts.end()) m_MoveCounts.push_back(count);
    m_FirstCount = m_MoveCounts.front().get();
}

void Transform::StopCounting(const MoveCount& count) {
    std::erase_if(m_MoveCounts, [&](const auto& each) { return each.get() == &count; });
    m_FirstCount = m_MoveCounts.empty() ? nullptr : m_MoveCounts.front().get();
}

void Transform::CountMove() {
    if (!m_FirstCount) return;
    ++m_FirstCount->moves;
    for (size_t i = 1; i < m_MoveCounts.size(); ++i) ++m_MoveCounts[i]->moves;
}

// Stops where the inverse is already stale, as those below are stale too.
void Transform::ForgetInverse() {
    if (std::exchange(m_InverseStale, true)) return;
    for (Transform* child : m_Children) child->ForgetInverse();
}

void Transform::Dispose() {
    Owner().DestroyImmediate();
    Component::Dispose();
    // Last, as nothing runs between this and the emptying of the handles.
    CountMove();
    // Follows `CountMove`, which still needs the list. The raw pointer is cleared too, as its
    // target may be freed here.
    m_MoveCounts.clear();
    m_FirstCount = nullptr;
}

}  // namespace noxa
