#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/gfx/resources/render_texture.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"

namespace noxa {

class Camera;

enum class ClearMode { Skybox = 1, SolidColor, Depth, Nothing };
enum class CameraType { Game = 1, SceneView = 2, Preview = 4, Reflection = 16 };
enum class DepthTextureMode { None, Depth };
/// A base camera draws by itself; an overlay only as part of a base camera's stack.
enum class CameraRenderType { Base, Overlay };
enum class CameraOverride { Off, On, UsePipelineSettings };
void Describe(TypeBuilder<ClearMode>& type);
void Describe(TypeBuilder<CameraType>& type);
void Describe(TypeBuilder<DepthTextureMode>& type);
void Describe(TypeBuilder<CameraRenderType>& type);
void Describe(TypeBuilder<CameraOverride>& type);

/// The pipeline's settings for the camera of its object. A camera without one has the defaults.
class CameraData final : public Component {
public:
    static void Describe(TypeBuilder<CameraData>& type);

    CameraRenderType renderType = CameraRenderType::Base;
    /// The overlays that draw after this camera, into the same picture.
    std::vector<Ref<Camera>> cameraStack;
    bool clearDepth = true;  ///< Of an overlay, which never clears the colour.
    bool renderShadows = true;
    bool renderPostProcessing = false;
    /// Names, bars and the like that stand in the world: drawn after post-processing, which leaves them as they are.
    /// Only their transparent objects are held back.
    LayerMask interfaceLayers;
    LayerMask volumeLayerMask = 1;
    Ref<Transform> volumeTrigger;  ///< Empty: the camera.
    /// Whether transparent shaders can read "_CameraDepthTexture" and "_CameraOpaqueTexture".
    CameraOverride depthTextureOption = CameraOverride::UsePipelineSettings;
    CameraOverride opaqueTextureOption = CameraOverride::UsePipelineSettings;
};

/// All that `Camera::CopyFrom` copies.
struct CameraSettings {
    ClearMode clearMode = ClearMode::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0};
    LayerMask cullingMask = LayerMask::kEverything;
    float depth = 0;        ///< Cameras draw from the lowest to the highest, those with a target texture first.
    Rect rect{0, 0, 1, 1};  ///< The part of the target that it draws into.
    Ref<RenderTexture> targetTexture;  ///< Empty: the screen.

    bool orthographic = false;
    float orthographicSize = 5;  ///< Half the height of the view.
    float fieldOfView = 60;      ///< Vertical.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    /// While set, these take the place of what the transform, the target and the values above give.
    std::optional<float> customAspect;
    std::optional<Matrix4> customView;
    std::optional<Matrix4> customProjection;

    /// While set, only what lies in this part of the view (in viewport points) is drawn, and the rest of the picture
    /// keeps its background: for a picture that is shown only through a part of another view. Lights and shadows are
    /// chosen for the whole view, so that what is drawn looks as it would without it.
    std::optional<Rect> drawnPart;

    /// How far each layer is drawn; 0 means up to the far plane.
    std::array<float, Layers::kCount> layerCullDistances{};
    bool layerCullSpherical = false;  ///< Measures them from the camera's position, not along its axis.

    CameraType cameraType = CameraType::Game;
    DepthTextureMode depthTextureMode = DepthTextureMode::None;
    /// Each lets the pipeline's setting of that kind apply.
    bool allowHdr = true;
    bool allowMsaa = true;
    bool allowDynamicResolution = false;
    /// Leaves out the renderers that the largest solid objects in view hide.
    bool useOcclusionCulling = true;
};

/// Draws the world from its object, looking along z, in every frame while it is enabled.
///
/// Screen points are pixels and viewport points are 0 to 1, both from the bottom left, with the distance in front
/// of the camera as z.
class Camera final : public Component, public CameraSettings {
public:
    static void Describe(TypeBuilder<Camera>& type);

    /// The first enabled camera whose object is tagged "MainCamera", or null.
    static Camera* Main();
    /// The enabled ones.
    static std::span<Camera* const> All();

    /// Takes the other's settings, placement and layer; its tag and whether it is enabled stay.
    void CopyFrom(const Camera& other);
    /// The pipeline data of its object, added if need be.
    CameraData& Data();
    /// Draws now, with its stack and the pipeline's camera events, even if it is disabled.
    void Render();

    Rect PixelRect() const;
    int PixelWidth() const { return static_cast<int>(PixelRect().width); }
    int PixelHeight() const { return static_cast<int>(PixelRect().height); }
    float Aspect() const;

    /// View space looks down -z.
    Matrix4 WorldToCamera() const;
    Matrix4 CameraToWorld() const { return glm::inverse(WorldToCamera()); }
    Matrix4 Projection() const;
    Frustum GetFrustum() const { return Frustum::Of(Projection() * WorldToCamera()); }
    /// What may be drawn: `GetFrustum()` narrowed to `drawnPart`.
    Frustum DrawnFrustum() const;

    Vector3 WorldToViewportPoint(Vector3 point) const;
    Vector3 ViewportToWorldPoint(Vector3 point) const;
    Vector3 ViewportToScreenPoint(Vector3 point) const;
    Vector3 ScreenToViewportPoint(Vector3 point) const;
    Vector3 WorldToScreenPoint(Vector3 point) const { return ViewportToScreenPoint(WorldToViewportPoint(point)); }
    Vector3 ScreenToWorldPoint(Vector3 point) const { return ViewportToWorldPoint(ScreenToViewportPoint(point)); }
    /// Both start on the near plane.
    Ray ViewportPointToRay(Vector2 point) const;
    Ray ScreenPointToRay(Vector2 point) const { return ViewportPointToRay(ScreenToViewportPoint({point, 0})); }

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace noxa
