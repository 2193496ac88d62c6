#pragma once

#include <optional>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

// Small components that move their object, or others.
namespace noxa {

class Renderer;

/// A throw: the local height is A t² + B t + C. At its end the object goes to its local origin, and this component
/// destroys itself.
class GravitySimulation final : public Component {
public:
    static void Describe(TypeBuilder<GravitySimulation>& type);

    void SetABC(float a, float b, float c);
    /// The clock runs on while the component is disabled.
    void DoStart(float time);

    float A = -7.2f, B = 12, C = 0;

private:
    void Update() override;

    std::optional<float> m_StartTime;
    float m_LifeTime = 0;
};

/// After a delay in which its renderer is hidden, orbits its parent and eases out to the radius.
class ModelAroundComponent final : public Component {
public:
    static void Describe(TypeBuilder<ModelAroundComponent>& type);

    float _delay = 0;
    Vector3 _rotateAxis;
    float _rotateSpeed = 0;  ///< Degrees a second.
    float _rotateAngel = 0;  ///< Turned so far.
    float _radius = 0;
    float _realRadius = 0;
    // Only kept.
    bool _isEllipseRadius = false;
    Vector3 _ellipseRadius;
    Vector3 _dir;

private:
    void Start() override;
    void Update() override;

    float m_Wait = 0;
    Ref<Renderer> m_Render;
};

class AlwaysLookAt final : public Component {
public:
    static void Describe(TypeBuilder<AlwaysLookAt>& type);

    Vector3 target;  ///< A point in the world.

private:
    void Update() override;
};

/// On a camera: shifts panels against each other, the deeper the more, as the phone is tilted or the screen dragged.
class VRSimulation final : public Component {
public:
    static void Describe(TypeBuilder<VRSimulation>& type);

    float moveSpeed = 0.01f;
    Vector4 rotationLimit{-5, 5, -5, 5};  ///< The least and the greatest offset across, then upwards.
    std::vector<Ref<Transform>> allPanels;
    Vector3 limitedDelta;

private:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    /// How far the player has moved it in this frame.
    Vector2 ReadMovement();

    std::vector<Vector4> m_PanelPositions;  // Where each began, and its depth factor.
    std::optional<Vector2> m_LastMousePosition;
};

}  // namespace noxa
