#pragma once

#include "engine/gfx/lighting/shadow_map.h"
#include "engine/gfx/pipeline/quality.h"
#include "engine/gfx/pipeline/renderer_feature.h"
#include "engine/gfx/post/post_processor.h"

namespace noxa {

/// The targets that the cameras of one stack share, for as long as it draws.
class StackTargets {
public:
    StackTargets(const Camera& base, bool hasOverlays, const PipelineSettings& settings);
    ~StackTargets();
    StackTargets(const StackTargets&) = delete;
    StackTargets& operator=(const StackTargets&) = delete;

    Ref<RenderTexture> destination;
    Rect area;  ///< The share of the destination that the picture covers.
    /// What the cameras draw into: the destination itself if nothing calls for a picture in between.
    Ref<RenderTexture> working;
    /// What the base camera draws its world into: the working picture, or a smaller one when the camera draws at a
    /// lower scale and holds interface layers back until after post-processing. Post-processing then brings the world
    /// up to the working picture's full size, and the interface and the overlay cameras go on at that size.
    Ref<RenderTexture> world;
};

/// Draws one camera at a time: shadows, opaque objects, projectors, sky, transparent objects, flares and
/// post-processing, with the features' passes in between.
class ForwardRenderer {
public:
    /// For features, while they add their passes. Passes of one event run in the order in which they were added.
    void EnqueuePass(RenderPass& pass);

    /// `TargetId::CameraTarget()` if the camera draws straight into that.
    const TargetId& CameraColorTarget() const { return m_Color; }
    const TargetId& CameraDepthTarget() const { return m_Depth; }
    /// Makes the rest of this camera draw elsewhere.
    void ConfigureCameraTarget(TargetId color, TargetId depth);

private:
    friend class RenderPipeline;

    /// Puts the features of the current settings to work, and the others to rest.
    void SettleFeatures();
    bool IsDrawing() const { return m_Data.has_value(); }
    void Draw(Camera& camera, const StackTargets& targets, bool isOverlay, bool isLast);
    void DrawOverlayCanvases();
    void ReleaseTemporaries();

    void Cull(const CameraData* options);
    void SetUpPasses();
    void SetCameraValues();
    void SetUpTarget(const CameraData* options);
    void DrawSky();
    void CopyOpaques(const CameraData* options);
    void DrawFlares();
    void Finish(const StackTargets& targets);
    void CleanUp();

    void BindTarget();
    void RunPassesBefore(int event);
    template <class Hook>
    void RunHook(Hook hook);

    RenderContext m_Context;
    ShadowMap m_Shadows;
    PostProcessor m_PostProcessor;
    std::vector<Ref<RendererFeature>> m_Features;
    const DrawFilter m_Opaques{.queues = QueueRange::opaque};
    const DrawFilter m_Transparents{.queues = QueueRange::transparent};
    // Those of the world, and those of the camera's interface layers, which post-processing leaves as they are.
    DrawFilter m_WorldTransparents{.queues = QueueRange::transparent};
    DrawFilter m_InterfaceTransparents{.queues = QueueRange::transparent};

    std::optional<RenderingData> m_Data;
    TargetId m_Color;
    TargetId m_Depth;
    std::vector<RenderPass*> m_Passes;
    size_t m_NextPass = 0;
};

}  // namespace noxa
