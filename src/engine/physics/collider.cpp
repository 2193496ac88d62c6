/*
 * Turns the settings and transforms of colliders into world-space shapes, and keeps the
 * CollisionWorld informed of them. Enabling a collider adds it there and disabling it removes it,
 * while a changed setting or a moved transform only marks it, so that the world asks for the new
 * shape later. The shapes here are worked out afresh on each call, so they follow the transform
 * without the world's help.
 */
#include "engine/physics/collider.h"

#include "engine/physics/collision_world.h"
#include "engine/scene/scene_object.h"

namespace noxa {

void Collider::Describe(TypeBuilder<Collider>& type) {
    type.Property("isTrigger", &Collider::IsTrigger, &Collider::SetIsTrigger, Stored | Scripted)
        .Property("bounds", &Collider::WorldBounds, Scripted);
}

Bounds Collider::WorldBounds() const {
    const auto shape = Shape();
    if (!shape) return {GetTransform().Position(), {}};
    return std::visit([](const auto& each) { return each.WorldBounds(); }, *shape);
}

void Collider::OnEnable() {
    Service<CollisionWorld>().Add(*this);
}

void Collider::OnDisable() {
    Service<CollisionWorld>().Remove(*this);
}

void Collider::MarkChanged() {
    // Without a world there is nothing to tell: Add marks a collider as changed anyway when it is
    // enabled.
    if (auto* world = FindService<CollisionWorld>()) world->MarkChanged(*this);
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& type) {
    type.Property("center", &BoxCollider::Center, &BoxCollider::SetCenter, Stored | Scripted)
        .Property("size", &BoxCollider::Size, &BoxCollider::SetSize, Stored | Scripted);
}

std::optional<ColliderShape> BoxCollider::Shape() const {
    const Transform& transform = GetTransform();
    // A mirrored object has a negative scale, which must not make the half extents negative: size
    // 2 and scale -3 give 3.
    return BoxShape{transform.TransformPoint(m_Center), transform.Rotation(),
                    glm::abs(m_Size * transform.LossyScale()) / 2.f};
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& type) {
    type.Property("center", &SphereCollider::Center, &SphereCollider::SetCenter, Stored | Scripted)
        .Property("radius", &SphereCollider::Radius, &SphereCollider::SetRadius, Stored | Scripted);
}

std::optional<ColliderShape> SphereCollider::Shape() const {
    const Vector3 scale = glm::abs(GetTransform().LossyScale());
    return CapsuleShape{.center = GetTransform().TransformPoint(m_Center),
                        .radius = std::abs(m_Radius) * std::max({scale.x, scale.y, scale.z})};
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& type) {
    type.Property("center", &CapsuleCollider::Center, &CapsuleCollider::SetCenter, Stored | Scripted)
        .Property("radius", &CapsuleCollider::Radius, &CapsuleCollider::SetRadius, Stored | Scripted)
        .Property("height", &CapsuleCollider::Height, &CapsuleCollider::SetHeight, Stored | Scripted)
        .Property("direction", &CapsuleCollider::Direction, &CapsuleCollider::SetDirection, Stored | Scripted);
}

std::optional<ColliderShape> CapsuleCollider::Shape() const {
    const Transform& transform = GetTransform();
    const Vector3 scale = glm::abs(transform.LossyScale());
    // The radius takes the larger scale of the two axes across. With radius 0.5, height 2,
    // direction 1 and scale (1, 3, 2) it is 1, and the half line is 2 * 3 / 2 - 1 = 2. A height
    // that is less than twice the radius leaves a sphere.
    const float radius = std::abs(m_Radius) * std::max(scale[(m_Direction + 1) % 3], scale[(m_Direction + 2) % 3]);
    Vector3 axis;
    axis[m_Direction] = 1;
    return CapsuleShape{transform.TransformPoint(m_Center), transform.TransformDirection(axis),
                        std::max(m_Height * scale[m_Direction] / 2 - radius, 0.f), radius};
}

}  // namespace noxa
