#pragma once

#include "engine/gfx/cameras/camera.h"
#include "engine/gfx/renderers/projector.h"
#include "engine/gfx/resources/render_texture.h"
#include "engine/scene/scene_object.h"

namespace noxa {

/// Wires a shadow rig when it starts: what its child "camera" sees is what its child "Projector" casts.
class ShadowScript final : public Component {
public:
    static void Describe(TypeBuilder<ShadowScript>& type);

    Ref<Transform> obj;  ///< Whose shadow it is; by default the parent.

private:
    void Start() override;
    void OnDestroy() override;

    template <class T>
    T* OnChild(std::string_view name) const;

    Ref<RenderTexture> m_Texture;
};

/// Keeps a shadow rig on its target, and widens it as the main camera moves away.
class ShadowFollowCom final : public Component {
public:
    static void Describe(TypeBuilder<ShadowFollowCom>& type);

    void SetHeightTarget(Ref<Transform> actorTransform) { _heightTarget = std::move(actorTransform); }

    Ref<Transform> _heightTarget;
    float _startForwardDiff = 10;  ///< Only kept: the rig stands at the target itself.

private:
    void Start() override;
    void Update() override;

    Ref<Camera> m_MainCamera;
    Ref<Camera> m_ProjectorCamera;
    Ref<Projector> m_Projector;
};

}  // namespace noxa
