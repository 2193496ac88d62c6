/*
 * Draws a frame from a snapshot of the cameras, running each base camera as a stack whose members
 * share one set of targets. A single State holds the renderer, the signals and the base cameras in
 * progress, and its constructor hooks RenderFrame into the camera phase. Events fire between
 * draws, so their listeners may start another stack, while RequireIdle refuses calls from inside a
 * pass. Listeners can also disable or destroy cameras, so the loops test each camera again on
 * reaching it.
 */
#include "engine/gfx/pipeline/render_pipeline.h"

#include "engine/core/pool.h"
#include "engine/core/scope_exit.h"
#include "engine/core/service.h"
#include "engine/gfx/cameras/culling_group.h"
#include "engine/gfx/device/graphics_info.h"
#include "engine/gfx/device/screen.h"
#include "engine/gfx/pipeline/forward_renderer.h"
#include "engine/gfx/renderers/mesh_queue.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_object.h"

namespace noxa {
namespace {

bool IsOverlay(const Camera& camera) {
    const CameraData* options = camera.Owner().GetComponent<CameraData>();
    return options && options->renderType == CameraRenderType::Overlay;
}

bool HasPixels(const Camera& camera) {
    // Drawing to the screen in place of a target that has gone would cover the game.
    return camera.PixelWidth() > 0 && camera.PixelHeight() > 0 && !camera.targetTexture.IsDestroyed();
}

// Cameras with a target texture come first, then those for the screen, each kind by rising depth.
// A texture camera of depth 5 has the key (false, 5) and precedes a screen camera of depth -1 with
// (true, -1). Equal keys keep the order of Camera::All.
void ListInDrawingOrder(std::vector<Ref<Camera>>& cameras) {
    const auto order = [](const Ref<Camera>& camera) { return std::pair(!camera->targetTexture, camera->depth); };
    for (const Ref<Camera> camera : Camera::All())
        cameras.insert(std::ranges::upper_bound(cameras, order(camera), {}, order), camera);
}

// The base goes in first, since the targets are made when its turn comes and the overlays draw
// into them.
void ListStack(Camera& base, std::vector<Camera*>& stack) {
    stack.push_back(&base);
    const CameraData* options = base.Owner().GetComponent<CameraData>();
    if (!options) return;
    for (const Ref<Camera>& overlay : options->cameraStack) {
        if (overlay && overlay != &base && overlay->IsActiveAndEnabled() && IsOverlay(*overlay))
            stack.push_back(overlay.Get());
    }
}

}  // namespace

struct RenderPipeline::State {
    State() { Application::On(Phase::Cameras).Connect(RenderFrame); }

    ForwardRenderer renderer;
    // Base cameras whose stacks are in progress, the innermost last.
    std::vector<const Camera*> drawing;
    FrameSignal beginFrame, endFrame;
    Signal<RenderContext&, Camera&> beginCamera, endCamera;
    Signal<Camera&> preCull, postRender;
};

void RenderPipeline::Start() {
    Service<State>();
}

PipelineSettings& RenderPipeline::Settings() {
    // Features stay as they are during a draw, whose passes may belong to them.
    if (!Renderer().IsDrawing()) Renderer().SettleFeatures();
    return Quality::Pipeline();
}

ForwardRenderer& RenderPipeline::Renderer() {
    return Service<State>().renderer;
}

RenderContext& RenderPipeline::Context() {
    return Renderer().m_Context;
}

RenderPipeline::FrameSignal& RenderPipeline::BeginFrame() {
    return Service<State>().beginFrame;
}

RenderPipeline::FrameSignal& RenderPipeline::EndFrame() {
    return Service<State>().endFrame;
}

Signal<RenderContext&, Camera&>& RenderPipeline::BeginCamera() {
    return Service<State>().beginCamera;
}

Signal<RenderContext&, Camera&>& RenderPipeline::EndCamera() {
    return Service<State>().endCamera;
}

Signal<Camera&>& RenderPipeline::PreCull() {
    return Service<State>().preCull;
}

Signal<Camera&>& RenderPipeline::PostRender() {
    return Service<State>().postRender;
}

void RenderPipeline::RenderFrame() {
    DrawStats::Current() = {};
    // Runs even if a listener throws, so that queued meshes do not pile up over frames.
    const ScopeExit forgetQueued([] { MeshQueue::Forget(nullptr); });
    Settings();
    Context().SetTarget(Screen::BackBuffer());
    Context().Clear(true, Color::black);

    ScratchList<Ref<Camera>> cameras;
    ListInDrawingOrder(cameras);
    BeginFrame().Fire(Context(), cameras);
    for (const Ref<Camera>& camera : cameras) {
        if (camera && camera->IsActiveAndEnabled() && !IsOverlay(*camera))
            RunLogged([&] { RenderStack(*camera); }, "Drawing a camera");
    }
    Renderer().DrawOverlayCanvases();
    std::erase(cameras, nullptr);
    EndFrame().Fire(Context(), cameras);
    Renderer().ReleaseTemporaries();
}

void RenderPipeline::RequireIdle() {
    if (Renderer().IsDrawing()) throw Error("A camera cannot be drawn from inside another's passes");
}

void RenderPipeline::RenderSingleCamera(Camera& camera) {
    RequireIdle();
    if (!HasPixels(camera)) return;
    // Drawn alone, the camera is both the base and the last of its stack.
    Renderer().Draw(camera, StackTargets(camera, false, Settings()), false, true);
    Renderer().ReleaseTemporaries();
    MeshQueue::Forget(&camera);
}

void RenderPipeline::RenderStack(Camera& base) {
    RequireIdle();
    std::vector<const Camera*>& drawing = Service<State>().drawing;
    // If a listener of A draws B and a listener of B draws A, A is still listed and the call ends
    // here instead of recursing. Returning before the push keeps each pop matched to its own
    // entry.
    if (std::ranges::count(drawing, &base) > 0) return;
    drawing.push_back(&base);
    const ScopeExit done([&] {
        drawing.pop_back();
        Renderer().ReleaseTemporaries();
    });

    ScratchList<Camera*> stack;
    ListStack(base, stack);
    // Stays empty when the base is gone or has no pixels; living overlays then still fire their
    // events but draw nothing.
    std::optional<StackTargets> targets;
    for (Camera* camera : stack) {
        if (camera->IsAlive()) CullingGroup::UpdateAll(*camera);
        if (!camera->IsAlive()) {
            // The last camera would have brought the picture to its destination.
            if (targets && camera == stack.back())
                Context().Blit(*targets->working, *targets->destination, nullptr, -1, targets->area);
            continue;
        }
        BeginCamera().Fire(Context(), *camera);
        PreCull().Fire(*camera);

        // Only now, since the listeners may have given the camera another target.
        if (camera == &base && HasPixels(base)) targets.emplace(base, stack.size() > 1, Settings());
        // With a base and two overlays the flags run (false, false), (true, false), (true, true).
        if (targets) Renderer().Draw(*camera, *targets, camera != &base, camera == stack.back());
        MeshQueue::Forget(camera);

        PostRender().Fire(*camera);
        EndCamera().Fire(Context(), *camera);
    }
}

}  // namespace noxa
