#pragma once

#include "engine/scene/scene_object.h"

namespace noxa {

/// Keeps a fixed offset from a target, and looks at it.
class CameraFollow final : public Component {
public:
    static void Describe(TypeBuilder<CameraFollow>& type);

    void SetDistance(float y, float z) { dir = {dir.x, y, z}; }
    void SetTarget(Ref<SceneObject> object) { target = std::move(object); }

    Ref<SceneObject> target;
    Vector3 dir{0, 5.5f, -8.5f};

private:
    void Update() override;
};

/// Pans the photo camera by a joystick's events, and tells the scripts' `CameraJoyStickManager`. Outside photo mode
/// it does nothing.
class CameraJoyStickController final : public Component {
public:
    static void Describe(TypeBuilder<CameraJoyStickController>& type);

    void OnMoveStart();
    /// Fixes a step, which every frame repeats until the next event. The bounds are only tested here.
    void OnMove(Vector2 direction);
    void OnMoveEnd();

    float moveSpeed = 1;
    Ref<SceneObject> moveCamera;
    bool inScreenShot = false;

private:
    void Update() override;

    Vector3 m_Step;
};

/// Shakes its object whenever it is enabled. The object keeps its last offset until the component is disabled.
class ShakeCamera final : public Component {
public:
    static void Describe(TypeBuilder<ShakeCamera>& type);

    void EndShake() { m_IsShaking = false; }

    bool _needShake = true;
    float _freq = 15;
    float _damp = 1;
    float _xShake = 0.3f;
    float _yShake = 0.3f;
    float _zShake = 0.3f;
    int _maxShakeTime = 5;

private:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    Vector3 m_Origin;
    float m_Seconds = 0;
    bool m_IsShaking = false;
};

/// Some scenes still carry it.
class SimpleInputController final : public Component {};

}  // namespace noxa
