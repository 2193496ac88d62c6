#pragma once

#include "engine/gfx/cameras/camera.h"
#include "engine/gfx/pipeline/renderer_feature.h"
#include "engine/gfx/renderers/renderer.h"
#include "engine/physics/collider.h"

namespace noxa {

/// A reflecting plane through its object. Its renderers get the reflection as "_ReflMap", in screen space, and their
/// shared materials the keyword "_EXTRA_REFLECTION". Only what may show in the part of the view that they cover is
/// drawn into it.
class MirrorReflection final : public Component {
public:
    static void Describe(TypeBuilder<MirrorReflection>& type);

    /// Leaves the surface plain until the next reflection is drawn.
    void Clear();
    bool IsVisible(const Frustum& view) const;

    bool m_DisablePixelLights = true;
    int m_TextureSize = 256;
    float m_ClipPlaneOffset = 0.07f;
    bool m_IsFlatMirror = true;  ///< Its normal is the object's up; otherwise it points away from the camera.
    CameraOverride m_ColorOption = CameraOverride::UsePipelineSettings;
    CameraOverride m_DepthOption = CameraOverride::Off;
    LayerMask m_ReflectLayers = LayerMask::kEverything;
    ClearMode m_CameraClearFlags = ClearMode::Skybox;
    Color m_BackgroundColor = Color::black;
    Ref<BoxCollider> m_BoxCollider;  ///< With one, nothing is drawn while that is out of view.
    std::vector<Ref<Renderer>> m_Renderers;

private:
    friend class MirrorReflectionRF;

    void OnEnable() override;
    void OnDisable() override;

    Plane PlaneFor(const Camera& viewer) const;
    /// The part of the viewer's view where the renderers may look the reflection up, with the texels around it that
    /// filtering reads; none if that cannot be told.
    std::optional<Rect> ShownPart(const Camera& viewer) const;
    RenderTexture& CreateReflectionTexture();
    void ReleaseReflectionTexture();
    void UpdateMaterialKeyword(bool enable);

    Ref<RenderTexture> m_ReflectionTexture;  // On loan while the main camera draws.
};

/// Draws each visible mirror's reflection, with a hidden camera, just before the main camera draws.
class MirrorReflectionRF final : public RendererFeature {
public:
    static void Describe(TypeBuilder<MirrorReflectionRF>& type);

    static inline Ref<MirrorReflectionRF> Instance;  ///< The first that was put to work.

    LayerMask layerMask;  ///< What any mirror may reflect.

private:
    void OnEnable() override;
    void Create() override;
    void OnDisable() override;
    void OnDestroy() override;

    static bool IsValidCamera(const Camera& camera) { return &camera == Camera::Main(); }
    void OnBeginCameraRendering(RenderContext& context, const Camera& camera);
    static void OnEndCameraRendering(const Camera& camera);
    void DrawReflections(RenderContext& context, const Camera& camera);
    void InitReflectionCamera();
    void UpdateReflectionCamera(const MirrorReflection& mirror, const Camera& camera, RenderTexture& target);

    Ref<Camera> m_ReflectionCamera;
};

}  // namespace noxa
