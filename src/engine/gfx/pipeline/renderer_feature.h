#pragma once

#include "engine/gfx/cameras/camera.h"
#include "engine/gfx/pipeline/render_context.h"

namespace noxa {

class ForwardRenderer;

/// When a pass runs within a camera; any number in between serves too.
enum class RenderPassEvent {
    BeforeRendering = 0,  ///< The camera's own target has not been set or cleared yet.
    BeforeShadows = 50,
    AfterShadows = 100,
    BeforeOpaques = 250,
    AfterOpaques = 300,
    BeforeSkybox = 350,
    AfterSkybox = 400,
    BeforeTransparents = 450,
    AfterTransparents = 500,
    BeforePostProcessing = 550,
    AfterPostProcessing = 600,
    AfterRendering = 1000,
};
void Describe(TypeBuilder<RenderPassEvent>& type);

/// What features and passes know of the camera that is drawing.
struct RenderingData {
    Camera& camera;
    TargetDescription targetDescription;
    bool isOverlay = false;
    bool postProcessing = false;
    /// True for the last camera of a stack, whose picture is then copied to the camera target. A feature that does
    /// that itself clears it.
    bool resolveFinalTarget = false;
};

/// A step that a feature adds to a camera. For each camera it is set up before anything is drawn, configured just
/// before it executes, and cleaned up when the camera is done. What the hooks record runs when they return. An
/// exception is logged, and the camera goes on.
class RenderPass {
public:
    virtual ~RenderPass() = default;

    virtual void OnCameraSetup(CommandBuffer& /*commands*/, RenderingData& /*data*/) {}
    virtual void Configure(CommandBuffer& /*commands*/, const TargetDescription& /*cameraTarget*/) {}
    /// From `AfterShadows` on, the camera's target is set before it and again after it.
    virtual void Execute(RenderContext& context, RenderingData& data) = 0;
    virtual void Cleanup(CommandBuffer& /*commands*/) {}

    RenderPassEvent renderPassEvent = RenderPassEvent::AfterOpaques;
};

/// Extends the pipeline. It is at work while the `RendererData` of the current settings lists it: `OnEnable`, `Create`,
/// then `AddRenderPasses` for every camera, and `OnDisable` at the end, or before `OnDestroy`.
class RendererFeature : public Asset {
public:
    static void Describe(TypeBuilder<RendererFeature>& type);

    bool active = true;  ///< Without it, it adds no passes.

protected:
    virtual void OnEnable() {}
    /// Makes the passes.
    virtual void Create() {}
    /// The passes must outlive the camera.
    virtual void AddRenderPasses(ForwardRenderer& /*renderer*/, RenderingData& /*data*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class ForwardRenderer;

    void Dispose() final;
    void SetAtWork(bool atWork);

    bool m_AtWork = false;
};

/// The content of the pipeline's renderer.
class RendererData final : public Asset {
public:
    static void Describe(TypeBuilder<RendererData>& type);

    /// Its pass 1 blurs "_SourceTex" horizontally and its pass 2 vertically.
    Shader& BloomShader() const;

    std::vector<Ref<RendererFeature>> features;
};

}  // namespace noxa
