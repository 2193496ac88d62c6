#pragma once

#include "engine/physics/shapes.h"
#include "engine/scene/component.h"

namespace noxa {

/// A shape that rays hit while it is enabled. It follows its transform at once, and is on its object's layer.
///
/// A trigger also notices other colliders: in each physics step both objects get the message "OnTriggerEnter" or
/// "OnTriggerExit", with the other's collider, for what has changed. Scenery does not set a trigger off: a mesh
/// collider never does, nor one static object another. A collider that is disabled or destroyed leaves silently.
class Collider : public Component {
public:
    static void Describe(TypeBuilder<Collider>& type);

    bool IsTrigger() const { return m_IsTrigger; }
    void SetIsTrigger(bool isTrigger) { Change(m_IsTrigger, isTrigger); }

    /// The box around it in world space, enabled or not.
    Bounds WorldBounds() const;

    /// None if there is nothing to hit.
    virtual std::optional<ColliderShape> Shape() const = 0;

protected:
    Collider() = default;

    void OnCreate() override { WatchTransform(); }

    template <class T>
    void Change(T& setting, T value) {
        setting = std::move(value);
        MarkChanged();
    }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformChanged() override { MarkChanged(); }
    void MarkChanged();

    bool m_IsTrigger = false;
};

class BoxCollider final : public Collider {
public:
    static void Describe(TypeBuilder<BoxCollider>& type);

    Vector3 Center() const { return m_Center; }
    void SetCenter(Vector3 center) { Change(m_Center, center); }
    Vector3 Size() const { return m_Size; }
    void SetSize(Vector3 size) { Change(m_Size, size); }

    std::optional<ColliderShape> Shape() const override;

private:
    Vector3 m_Center;
    Vector3 m_Size{1};
};

/// Stays round: it takes the largest of its object's scales.
class SphereCollider final : public Collider {
public:
    static void Describe(TypeBuilder<SphereCollider>& type);

    Vector3 Center() const { return m_Center; }
    void SetCenter(Vector3 center) { Change(m_Center, center); }
    float Radius() const { return m_Radius; }
    void SetRadius(float radius) { Change(m_Radius, radius); }

    std::optional<ColliderShape> Shape() const override;

private:
    Vector3 m_Center;
    float m_Radius = 0.5f;
};

class CapsuleCollider final : public Collider {
public:
    static void Describe(TypeBuilder<CapsuleCollider>& type);

    Vector3 Center() const { return m_Center; }
    void SetCenter(Vector3 center) { Change(m_Center, center); }
    float Radius() const { return m_Radius; }
    void SetRadius(float radius) { Change(m_Radius, radius); }
    /// From tip to tip.
    float Height() const { return m_Height; }
    void SetHeight(float height) { Change(m_Height, height); }
    /// The local axis that it lies along: 0 is x, 1 is y, 2 is z.
    int Direction() const { return m_Direction; }
    void SetDirection(int axis) { Change(m_Direction, Clamp(axis, 0, 2)); }

    std::optional<ColliderShape> Shape() const override;

private:
    Vector3 m_Center;
    float m_Radius = 0.5f;
    float m_Height = 2;
    int m_Direction = 1;
};

}  // namespace noxa
