/*
 * Draws one camera of a stack at a time, from culling to the final copy into the destination.
 * `StackTargets` chooses the textures that the stack shares. `Draw` then gathers the lights and
 * visible items, lets the features enqueue passes, and alternates its own steps with the passes
 * that are due between them. `m_Data`, the pass list and the current colour and depth targets hold
 * the state of that one camera, and `CleanUp` drops them. Temporaries live on until
 * `ReleaseTemporaries`, as overlays use the copies of their base camera.
 */
#include "engine/gfx/pipeline/forward_renderer.h"

#include "engine/core/scope_exit.h"
#include "engine/core/time.h"
#include "engine/gfx/device/graphics_info.h"
#include "engine/gfx/device/screen.h"
#include "engine/gfx/lighting/scene_lighting.h"
#include "engine/gfx/post/volume.h"
#include "engine/gfx/renderers/lens_flare.h"
#include "engine/gfx/renderers/projector.h"
#include "engine/gfx/resources/primitives.h"
#include "engine/scene/scene_object.h"

namespace noxa {
namespace {

const PropertyId kCameraPosition("noxa_CameraPosition"), kClipPlanes("noxa_ClipPlanes");
const PropertyId kScreenSize("noxa_ScreenSize"), kTime("noxa_Time");
const PropertyId kDepthTexture("_CameraDepthTexture"), kOpaqueTexture("_CameraOpaqueTexture");
const PropertyId kPostSource("noxa_PostSource");

constexpr int At(RenderPassEvent event) {
    return static_cast<int>(event);
}

bool IsOn(CameraOverride option, bool byPipeline) {
    return option == CameraOverride::UsePipelineSettings ? byPipeline : option == CameraOverride::On;
}

bool ClearsColor(const Camera& camera) {
    return camera.clearMode == ClearMode::Skybox || camera.clearMode == ClearMode::SolidColor;
}

// A camera with a target texture is drawn at full size whatever the settings say. For others both
// scales multiply before the clamp: 1.5 times 2 gives 2, not 3.
float ScaleOf(const Camera& camera, const PipelineSettings& settings) {
    if (camera.targetTexture) return 1;
    return Clamp(settings.renderScale * (camera.allowDynamicResolution ? settings.dynamicResolutionScale : 1), 0.1f,
                 2.f);
}

// Has to be called again whenever drawing goes on at another size, as in `Finish`.
void SetFrameValues(Vector2 targetSize) {
    Shader::Globals().SetVector(kScreenSize, {targetSize, 1.f / targetSize});
    Shader::Globals().SetVector(kTime, {Time::SinceLevelLoad(), Time::Delta(), 0, 0});
}

}  // namespace

// Three textures, which may be one and the same: `destination` gets the final picture, `world` is
// what the base camera draws into, and `working` is what overlays go on with.
StackTargets::StackTargets(const Camera& base, bool hasOverlays, const PipelineSettings& settings)
    : destination(base.targetTexture ? *base.targetTexture : Screen::BackBuffer()), working(destination) {
    const Rect pixels = base.PixelRect();
    // As a share of the destination: the right half of one 1920 wide runs from 0.5 to 1.
    area = Rect::MinMax(pixels.Min() / destination->Size(), pixels.Max() / destination->Size());

    const TargetDescription& given = destination->Description();
    const auto side = [&](float length) {
        return Clamp(RoundToInt(length * ScaleOf(base, settings)), 1, Picture::kMaxSize);
    };
    const TargetDescription wanted{side(pixels.width), side(pixels.height), 24,
                                   base.allowHdr && settings.supportsHdr ? RenderFormat::HalfFloat : given.format,
                                   base.allowMsaa && !base.targetTexture ? settings.msaaSamples : given.samples};
    // The destination can be drawn into directly only if it has depth, matches in all but the
    // depth format, and is covered whole. At a scale of 0.5 a destination of 1920 by 1080 fails,
    // since 960 by 540 is wanted.
    const bool suits =
        given.HasDepth() && wanted.WithoutDepth() == given.WithoutDepth() && area == RenderContext::kWhole;
    const CameraData* options = base.Owner().GetComponent<CameraData>();
    // A destination without colour is drawn into directly in any case.
    if (given.HasColor() && (!suits || hasOverlays || (options && options->renderPostProcessing))) {
        working = RenderTexture::GetTemporary(wanted);
    }
    world = working;
    // Names and bars stay as sharp as the rest of the interface however coarse the world is drawn.
    const Vector2 full(std::max(RoundToInt(pixels.width), 1), std::max(RoundToInt(pixels.height), 1));
    const bool scaled = Vector2(wanted.width, wanted.height) != full;
    // Here `world` keeps the scaled texture, say 960 by 540, and `working` becomes a second one of
    // 1920 by 1080. `Finish` carries the picture from one to the other.
    if (working != destination && scaled && options && options->renderPostProcessing && options->interfaceLayers != 0) {
        TargetDescription whole = wanted;
        whole.width = int(full.x);
        whole.height = int(full.y);
        working = RenderTexture::GetTemporary(whole);
    }
}

// The comparisons keep a shared texture from being released twice, and the destination, which was
// not borrowed, from being released at all.
StackTargets::~StackTargets() {
    if (world != working) RenderTexture::ReleaseTemporary(world.Get());
    if (working != destination) RenderTexture::ReleaseTemporary(working.Get());
}

// Keeps the list sorted, which `RunPassesBefore` relies on. The upper bound puts a pass behind
// those of the same event, so that equals run in the order they were enqueued.
void ForwardRenderer::EnqueuePass(RenderPass& pass) {
    m_Passes.insert(std::ranges::upper_bound(m_Passes, pass.renderPassEvent, {}, &RenderPass::renderPassEvent), &pass);
}

void ForwardRenderer::ConfigureCameraTarget(TargetId color, TargetId depth) {
    m_Color = std::move(color);
    m_Depth = std::move(depth);
}

void ForwardRenderer::SettleFeatures() {
    static const std::vector<Ref<RendererFeature>> kNone;
    const Ref<RendererData>& data = Quality::Pipeline().renderer;
    const auto& wanted = data ? data->features : kNone;
    if (m_Features == wanted) return;

    // The new list is in place before the old one is walked. Going from A and B to B and C
    // switches off A alone; B is then told again that it is at work.
    for (const auto& old : std::exchange(m_Features, wanted)) {
        if (old && std::ranges::count(m_Features, old) == 0) old->SetAtWork(false);
    }
    // Walks a copy, so that the loop stays valid even if `m_Features` changes during a call.
    for (const auto& feature : std::vector(m_Features)) {
        if (feature) feature->SetAtWork(true);
    }
}

void ForwardRenderer::Draw(Camera& camera, const StackTargets& targets, bool isOverlay, bool isLast) {
    const CameraData* options = camera.Owner().GetComponent<CameraData>();
    RenderTexture& working = isOverlay ? *targets.working : *targets.world;
    m_Data.emplace(camera, working.Description(), isOverlay, options && options->renderPostProcessing, isLast);
    // Runs however the function is left, so no pass or pointer of this camera reaches the next
    // one.
    const ScopeExit cleanUp([this] { CleanUp(); });
    ++DrawStats::Current().cameras;

    m_Context.m_CameraTarget = targets.destination;
    m_Color = m_Depth = &working == targets.destination ? TargetId::CameraTarget() : TargetId(working);
    if (!isOverlay && !ClearsColor(camera) && &working != targets.destination) {
        // It draws over what is there; the part of a destination cannot be brought over, and starts transparent.
        m_Context.SetTarget(working);
        m_Context.Clear(true, Color::clear);
        if (targets.area == RenderContext::kWhole) m_Context.Blit(*targets.destination, working);
    }
    m_Context.SetTarget(working);

    // The order matters: culling gathers the lights that `SetCameraValues` publishes, and finds
    // out whether there is a shadow map to draw.
    Cull(options);
    SetUpPasses();
    SetCameraValues();
    RunPassesBefore(At(RenderPassEvent::AfterShadows));
    if (m_Context.m_Lights.hasShadowMap) m_Shadows.Render(m_Context);

    // Drawing the shadow map changes the target and the view, so both are set again here, before
    // anything is drawn for the camera itself.
    SetUpTarget(options);
    RunPassesBefore(At(RenderPassEvent::AfterOpaques));
    m_Context.DrawRenderers(m_Opaques, DrawOrder::ByState);
    for (const Projector* projector : Projector::All()) {
        if (camera.cullingMask.Contains(projector->Owner().Layer())) m_Context.DrawProjector(*projector);
    }
    RunPassesBefore(At(RenderPassEvent::AfterSkybox));
    DrawSky();
    CopyOpaques(options);
    RunPassesBefore(At(RenderPassEvent::AfterTransparents));
    const LayerMask interface = m_Data->postProcessing ? options->interfaceLayers : LayerMask();
    // One mask is the complement of the other, so a layer is drawn either here or, after
    // post-processing, in `Finish`.
    m_WorldTransparents.layers = ~interface.value;
    m_InterfaceTransparents.layers = interface;
    m_Context.DrawRenderers(m_WorldTransparents, DrawOrder::FarToNear);
    DrawFlares();
    RunPassesBefore(At(RenderPassEvent::AfterPostProcessing));
    Finish(targets);
}

void ForwardRenderer::Cull(const CameraData* options) {
    const Camera& camera = m_Data->camera;
    const Frustum view = camera.GetFrustum();
    LightSet& lights = m_Context.m_Lights;
    lights.Gather(camera, view);
    // Needs the suns that `Gather` has just found, and has to come before the culling, which reads
    // the cascades' volumes and reach.
    m_Shadows.Plan(camera, !options || options->renderShadows ? lights.Sun() : nullptr, Quality::Pipeline());
    m_Context.m_Visible.Cull(camera, camera.drawnPart ? camera.DrawnFrustum() : view, m_Shadows.Volumes(),
                             m_Shadows.Reach(), m_Context.invertCulling);
    // Without casters `Draw` skips the map altogether.
    lights.hasShadowMap = !m_Context.m_Visible.Casters().empty();

    if (m_Data->postProcessing) {
        const Transform& trigger = options->volumeTrigger ? *options->volumeTrigger : camera.GetTransform();
        VolumeStack::Current().Update(trigger.Position(), options->volumeLayerMask);
    }
}

template <class Hook>
void ForwardRenderer::RunHook(Hook hook) {
    // Each hook has a buffer of its own, executed as soon as the hook returns, so its steps take
    // effect before the next hook or pass. If the hook throws, none of them run.
    RunLogged(
        [&] {
            const CommandBuffer::Pooled commands = CommandBuffer::Get();
            hook(*commands);
            m_Context.Execute(*commands);
        },
        "A render pass");
}

void ForwardRenderer::SetUpPasses() {
    for (size_t index = 0; index < m_Features.size(); ++index) {
        RendererFeature* feature = m_Features[index].Get();
        if (feature && feature->active)
            RunLogged([&] { feature->AddRenderPasses(*this, *m_Data); }, feature->GetType().Name());
    }
    // A loop of its own, after every feature has added its passes, so that the setups run in the
    // order of the events and not of the features.
    for (RenderPass* pass : m_Passes) RunHook([&](CommandBuffer& commands) { pass->OnCameraSetup(commands, *m_Data); });
}

void ForwardRenderer::SetCameraValues() {
    const Camera& camera = m_Data->camera;
    const Texture* target = m_Context.Resolve(m_Color);
    m_Context.SetView(camera.WorldToCamera(), camera.Projection());
    m_Context.m_Lights.SetGlobals();
    // A size of 1 stands in for a target that cannot be resolved, as the size is also divided by.
    SetFrameValues(target ? target->Size() : Vector2(1));
    Shader::Globals().SetVector(kCameraPosition, camera.CameraToWorld()[3]);
    Shader::Globals().SetVector(kClipPlanes, {camera.nearClipPlane, camera.farClipPlane, camera.orthographic, 0});
}

void ForwardRenderer::BindTarget() {
    m_Context.SetTargetById(m_Color, m_Depth);
}

void ForwardRenderer::SetUpTarget(const CameraData* options) {
    const Camera& camera = m_Data->camera;
    BindTarget();
    m_Context.SetView(camera.WorldToCamera(), camera.Projection());
    // An overlay leaves the colour alone, since the picture of the cameras before it is already
    // there.
    if (m_Data->isOverlay) {
        if (!options || options->clearDepth) m_Context.Clear(true, std::nullopt);
    } else if (camera.clearMode != ClearMode::Nothing) {
        // A mode that clears no colour still clears the depth here.
        m_Context.Clear(true, ClearsColor(camera) ? std::optional(camera.backgroundColor) : std::nullopt);
    }
}

// Goes on from where the last call stopped. The bound itself is left out: a pass at `AfterOpaques`
// waits for the call that follows the opaque items.
void ForwardRenderer::RunPassesBefore(int event) {
    while (m_NextPass < m_Passes.size() && At(m_Passes[m_NextPass]->renderPassEvent) < event) {
        // Moves on before the pass runs, so a pass that fails is not run again.
        RenderPass& pass = *m_Passes[m_NextPass++];
        RunHook([&](CommandBuffer& commands) { pass.Configure(commands, m_Data->targetDescription); });
        RunLogged([&] { pass.Execute(m_Context, *m_Data); }, "A render pass");
        // The pass may have set a target of its own, and the next draws belong in the camera's.
        // Earlier passes need no such step, because `SetUpTarget` binds it after them.
        if (pass.renderPassEvent >= RenderPassEvent::AfterShadows) BindTarget();
    }
}

void ForwardRenderer::DrawSky() {
    const Camera& camera = m_Data->camera;
    Material* sky = SceneLighting::Current().skybox.Get();
    if (!sky || m_Data->isOverlay || camera.clearMode != ClearMode::Skybox) return;
    // Centred on the camera, so the sky stays equally far away wherever the camera goes.
    const Matrix4 aroundCamera = Trs(camera.CameraToWorld()[3], {}, Vector3(camera.farClipPlane));
    m_Context.DrawMesh({.mesh = &PrimitiveMesh(Primitive::Cube), .material = sky, .toWorld = aroundCamera}, -1);
}

void ForwardRenderer::CopyOpaques(const CameraData* options) {
    const Camera& camera = m_Data->camera;
    const PipelineSettings& settings = Quality::Pipeline();
    RenderTexture* color = m_Context.ResolveTarget(m_Color);
    RenderTexture* depth = m_Context.ResolveTarget(m_Depth);
    // An overlay goes on with the copies of its base camera.
    if (m_Data->isOverlay || !color || !depth) return;

    // A flare in view brings the depth copy about even if the camera and the settings do not ask
    // for it.
    if (camera.depthTextureMode == DepthTextureMode::Depth || LensFlare::AnyInView(camera) ||
        (options ? IsOn(options->depthTextureOption, settings.depthTexture) : settings.depthTexture)) {
        m_Context.CopyDepth(
            *depth, m_Context.GetTemporary(kDepthTexture, {depth->Width(), depth->Height(), 24, RenderFormat::Depth}));
    }
    if (options ? IsOn(options->opaqueTextureOption, settings.opaqueTexture) : settings.opaqueTexture) {
        m_Context.Blit(*color, m_Context.GetTemporary(
                                   kOpaqueTexture, {color->Width(), color->Height(), 0, color->Description().format}));
        BindTarget();
    }
}

void ForwardRenderer::DrawFlares() {
    if (m_Data->isOverlay || !LensFlare::AnyInView(m_Data->camera)) return;
    RunHook([&](CommandBuffer& commands) { LensFlare::RecordAll(m_Data->camera, commands); });
}

void ForwardRenderer::Finish(const StackTargets& targets) {
    RenderTexture* color = m_Context.ResolveTarget(m_Color);
    const bool interfaceLeft = m_InterfaceTransparents.layers != 0;
    // The world was drawn smaller than the working picture, which it now fills.
    const bool enlarged = color && !m_Data->isOverlay && color == targets.world && targets.world != targets.working;
    if (color && m_Data->postProcessing && PostProcessor::HasWork()) {
        // Effects can write straight into the destination, saving the last copy, only if nothing
        // is left to draw on top: no further pass and no interface. The effects must also not read
        // the texture that they write.
        if (m_Data->resolveFinalTarget && m_NextPass == m_Passes.size() && targets.destination != color &&
            !interfaceLeft) {
            return m_PostProcessor.Apply(m_Context, *color, *targets.destination, targets.area);
        }
        if (enlarged) {
            m_PostProcessor.Apply(m_Context, *color, *targets.working, RenderContext::kWhole);
        } else {
            // The result has to land in the texture that holds the source, so the effects read
            // from a copy.
            RenderTexture& copy = m_Context.GetTemporary(
                kPostSource, {color->Width(), color->Height(), 0, color->Description().format});
            m_Context.Blit(*color, copy);
            m_PostProcessor.Apply(m_Context, copy, *color, RenderContext::kWhole);
            m_Context.ReleaseTemporary(kPostSource);
        }
    } else if (enlarged) {
        m_Context.Blit(*color, *targets.working);
    }
    if (enlarged) {
        // The rest of the stack goes on at the full size. Nothing of the world's depth comes along.
        m_Color = m_Depth = TargetId(*targets.working);
        BindTarget();
        m_Context.Clear(true, std::nullopt);
        // Shaders were given the size of the smaller world texture until now.
        SetFrameValues(targets.working->Size());
    } else {
        BindTarget();
    }
    // Drawn after the effects, which therefore leave the interface untouched. The view is set
    // anew, as the steps before may have changed it.
    if (interfaceLeft) {
        const Camera& camera = m_Data->camera;
        m_Context.SetView(camera.WorldToCamera(), camera.Projection());
        m_Context.DrawRenderers(m_InterfaceTransparents, DrawOrder::FarToNear);
    }
    // The largest bound lets through the passes that are still waiting.
    RunPassesBefore(std::numeric_limits<int>::max());
    // Resolved again, because the target may have changed since, by the enlargement above or by a
    // pass that called `ConfigureCameraTarget`.
    color = m_Context.ResolveTarget(m_Color);
    if (color && m_Data->resolveFinalTarget) m_Context.Blit(*color, *targets.destination, nullptr, -1, targets.area);
}

void ForwardRenderer::CleanUp() {
    // The passes clean up first, while the camera's target and visible items are still there. The
    // list holds plain pointers and is filled anew for each camera.
    for (RenderPass* pass : m_Passes) RunHook([&](CommandBuffer& commands) { pass->Cleanup(commands); });
    m_Passes.clear();
    m_NextPass = 0;
    m_Context.m_Visible.Clear();
    m_Context.m_CameraTarget = nullptr;
    m_Color = m_Depth = {};
    m_Data.reset();
}

void ForwardRenderer::ReleaseTemporaries() {
    while (!m_Context.m_Temporaries.empty()) m_Context.ReleaseTemporary(m_Context.m_Temporaries.back().first);
}

// Works without `m_Data`, outside of any camera. The colour is kept, so the canvases land on top
// of the finished picture.
void ForwardRenderer::DrawOverlayCanvases() {
    constexpr float kDepthEachWay = 10000;
    m_Context.m_Visible.CollectOverlays();
    m_Context.SetTarget(Screen::BackBuffer());
    m_Context.Clear(true, std::nullopt);
    // One unit is one pixel, with the origin in a corner of the screen. The view negates z, and
    // the range reaches equally far to both sides of zero.
    m_Context.SetView(Trs({}, {}, {1, 1, -1}),
                      Orthographic(0, Screen::Width(), 0, Screen::Height(), -kDepthEachWay, kDepthEachWay));
    SetFrameValues(Screen::Size());
    m_Context.DrawRenderers(m_Transparents, DrawOrder::FarToNear);
    m_Context.m_Visible.Clear();
}

}  // namespace noxa
