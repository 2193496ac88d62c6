#pragma once

#include "world/streaming/scene_manager.h"

namespace noxa {

/// Runs a streamed scene without the game around it: it finds or makes a camera, declares it ready, and can fly it
/// with the right mouse button and W, A, S and D. Hidden pieces unload without delay, and no level of detail switches.
class DS_SimulateManager final : public DS_SceneManager {
public:
    static void Describe(TypeBuilder<DS_SimulateManager>& type);

    int roatationArg = 4;          ///< Degrees for a unit of mouse movement.
    float cameraMoveSpeed = 0.4f;  ///< A frame's distance.
    /// Leaves the camera to the scene.
    bool syncMianCameraWithScene = true;

private:
    void OnCreate() override;
    Camera& FindOrMakeCamera();
    Routine DoUpdate();
    void Fly(Transform& camera);

    float m_Yaw = 0;
    float m_Pitch = 0;
};

/// The baking tool leaves these two on objects; the client only has to load them.
class DS_LoadLevel final : public Component {
public:
    static void Describe(TypeBuilder<DS_LoadLevel>& type);

    int LoadLevel = 0;
};

class DS_PrefabModificationView final : public Component {};

}  // namespace noxa
