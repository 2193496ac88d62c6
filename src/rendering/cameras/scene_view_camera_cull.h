#pragma once

#include "engine/gfx/cameras/camera.h"

namespace noxa {

/// Limits how far the camera of its object draws the world's layers. Disabling it lifts the limit.
class SceneViewCameraCull final : public Component {
public:
    static void Describe(TypeBuilder<SceneViewCameraCull>& type);

    float LayerCullDis() const { return m_Distance; }
    void SetLayerCullDis(float distance);
    /// Does nothing without a camera.
    void SetLayerCullDistance(float cullDistance);

private:
    void OnCreate() override;
    void OnDisable() override { Lift(); }
    void OnDestroy() override { Lift(); }
    void Lift();

    float m_Distance = 100;
    LayerMask m_Layers;
    Ref<Camera> m_Camera;
};

/// Marks an object as following the scene's camera.
class SceneViewCameraFollower final : public Component {};

}  // namespace noxa
