/*
 * One distance is written to the camera's cull limits for a fixed set of named layers, and
 * switching the component off replaces it with the far plane. `OnCreate` has to come first, since
 * it finds the camera and the layers that the setters work on.
 */
#include "rendering/cameras/scene_view_camera_cull.h"

#include "engine/scene/scene_object.h"

namespace noxa {

void SceneViewCameraCull::Describe(TypeBuilder<SceneViewCameraCull>& type) {
    using Self = SceneViewCameraCull;
    type.Field("defaultLayerDistance", &Self::m_Distance, Stored)
        .Property("LayerCullDis", &Self::LayerCullDis, &Self::SetLayerCullDis, ByName)
        .Method("SetLayerCullDistance", &Self::SetLayerCullDistance, ByName);
}

void SceneViewCameraCull::OnCreate() {
    m_Layers = LayerMask::Of({"Default", "Player", "ShadowCaster", "ShadowReceive", "Effect", "Trigger"});
    m_Camera = Owner().GetComponent<Camera>();
}

void SceneViewCameraCull::SetLayerCullDis(float distance) {
    // Stored here as well, because the call below returns early without a camera and the property
    // should still read back.
    m_Distance = distance;
    SetLayerCullDistance(distance);
}

void SceneViewCameraCull::SetLayerCullDistance(float cullDistance) {
    if (!m_Camera) return;
    m_Distance = cullDistance;
    // The other layers keep the limits that they have.
    for (int layer = 0; layer < Layers::kCount; ++layer) {
        if (m_Layers.Contains(layer)) m_Camera->layerCullDistances[layer] = cullDistance;
    }
    m_Camera->layerCullSpherical = true;
}

void SceneViewCameraCull::Lift() {
    // A limit at the far plane's distance hides nothing that is nearer than that.
    if (m_Camera) SetLayerCullDistance(m_Camera->farClipPlane);
}

}  // namespace noxa
