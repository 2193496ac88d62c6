#pragma once

#include <span>

#include "engine/core/signal.h"

namespace noxa {

class Camera;
class ForwardRenderer;
class PipelineSettings;
class RenderContext;

/// Draws each frame: the enabled base cameras with their stacks, then the overlay canvases.
///
/// For a camera its culling groups report first; then `BeginCamera` and `PreCull` fire, it culls and draws, and
/// `PostRender` and `EndCamera` fire. Listeners may queue meshes, change anything, and draw other cameras.
class RenderPipeline {
public:
    using FrameSignal = Signal<RenderContext&, std::span<const Ref<Camera>>>;

    /// Joins the frame. Cameras, canvases and the screen do that themselves.
    static void Start();

    /// The settings in force, with their features at work.
    static PipelineSettings& Settings();

    static ForwardRenderer& Renderer();
    /// Also good outside the cameras, for copying a texture for example.
    static RenderContext& Context();

    /// With all enabled cameras, overlays too.
    static FrameSignal& BeginFrame();
    static FrameSignal& EndFrame();
    static Signal<RenderContext&, Camera&>& BeginCamera();
    static Signal<RenderContext&, Camera&>& EndCamera();
    static Signal<Camera&>& PreCull();
    static Signal<Camera&>& PostRender();

    /// Draws a camera now, enabled or not, without its stack and without any event. These two throw `Error` from
    /// inside a pass.
    static void RenderSingleCamera(Camera& camera);
    /// The same with stack and events. It does nothing for a camera that is drawing already.
    static void RenderStack(Camera& base);

private:
    struct State;

    static void RenderFrame();
    static void RequireIdle();
};

}  // namespace noxa
