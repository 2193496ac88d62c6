/*
 * Turns the volume stack's state into material keywords and parameters, then records the copies,
 * object draws and full-screen pass that show it. For each camera that qualifies, the feature
 * gives its one pass the renderer and enqueues it. `Configure` notes the size of the target, and
 * `Execute` sets the effects up, draws the screen and then, with bloom on, the bloom-factor
 * buffer. That buffer outlives `Execute` and is released in `Cleanup`. Object draws go straight to
 * the context, so the commands recorded before them have to be executed first.
 */
#include "rendering/features/post_process_feature.h"

#include "engine/gfx/pipeline/forward_renderer.h"
#include "engine/gfx/post/post_processor.h"
#include "engine/gfx/post/volume.h"
#include "engine/reflect/type_builder.h"
#include "rendering/features/screen_effects.h"
#include "rendering/globals/shader_define.h"
#include "rendering/quality/render_quality.h"

namespace noxa {
namespace {

const PropertyId kColorCopy("_CameraTransparentColor"), kDistortionSource("_DistortionSource");
const PropertyId kBloomFactors("_PostProcessParam"), kSceneBloomFactor("_SceneBloomFactor");

/// Draws objects to the target that the recorded steps set.
void FlushAndDraw(RenderContext& context, CommandBuffer& commands, const DrawFilter& filter) {
    // The draw below does not go through the command buffer, so the target has to be set for real
    // before it. Clearing keeps these steps from running a second time when the caller executes
    // the same buffer later.
    context.Execute(commands);
    commands.Clear();
    context.DrawRenderers(filter, DrawOrder::FarToNear);
}

}  // namespace

void PipelinePostProcessRF::EffectDistortion::Describe(TypeBuilder<EffectDistortion>& type) {
    type.Field("enabled", &EffectDistortion::enabled, Stored)
        .Field("filterSettings", &EffectDistortion::filterSettings, Stored);
}

void PipelinePostProcessRF::HighlightSettings::Describe(TypeBuilder<HighlightSettings>& type) {
    type.Field("LayerMask", &HighlightSettings::layerMask, Stored)
        .Field("PassNames", &HighlightSettings::passNames, Stored);
}

void PipelinePostProcessRF::CustomBloomFactor::Describe(TypeBuilder<CustomBloomFactor>& type) {
    type.Field("downSampleScale", &CustomBloomFactor::downSampleScale, Stored)
        .Field("filterSettings", &CustomBloomFactor::filterSettings, Stored);
}

void PipelinePostProcessRF::CustomPostProcess::Describe(TypeBuilder<CustomPostProcess>& type) {
    type.Field("material", &CustomPostProcess::material, Stored)
        .Field("bloomFactor", &CustomPostProcess::bloomFactor, Stored);
}

void PipelinePostProcessRF::Describe(TypeBuilder<PipelinePostProcessRF>& type) {
    using Self = PipelinePostProcessRF;
    type.Field("passTag", &Self::passTag, Stored)
        .Field("renderPassEvent", &Self::renderPassEvent, Stored)
        .Field("effectDistortion", &Self::effectDistortion, Stored)
        .Field("highlightSettings", &Self::highlightSettings, Stored)
        .Field("postProcessSettings", &Self::postProcessSettings, Stored);
}

void PipelinePostProcessRF::AddRenderPasses(ForwardRenderer& renderer, RenderingData& data) {
    if (data.isOverlay || !data.postProcessing) return;
    // The pass asks this renderer for the camera's colour and depth targets while it executes, so
    // it must be given the renderer before it is enqueued.
    m_Pass->Setup(renderer);
    renderer.EnqueuePass(*m_Pass);
}

PipelinePostProcessRF::PipelinePostProcessPass::PipelinePostProcessPass(const PipelinePostProcessRF& settings)
    : m_Tag(settings.passTag),
      m_DistortionEnabled(settings.effectDistortion.enabled),
      m_Distortions(settings.effectDistortion.filterSettings.ToFilter()),
      m_BloomFactors(settings.postProcessSettings.bloomFactor.filterSettings.ToFilter()),
      m_Material(settings.postProcessSettings.material) {
    renderPassEvent = settings.renderPassEvent;
}

void PipelinePostProcessRF::PipelinePostProcessPass::Configure(CommandBuffer&, const TargetDescription& cameraTarget) {
    // Depth is left out because the temporaries hold only colour; the object draws use the
    // camera's own depth target. The ripple takes its proportions from this size too.
    m_ColorDescription = cameraTarget.WithoutDepth();
}

void PipelinePostProcessRF::PipelinePostProcessPass::Execute(RenderContext& context, RenderingData&) {
    const bool distortion = m_DistortionEnabled && RenderQuality::RenderDistortion();
    // Water caustics need the full-screen pass even when no volume effect is active.
    bool fullScreen = Shader::GlobalKeywords().Contains(ShaderDefine::waterCausticsKey);
    bool bloom = false;
    if (m_Material) {
        // The material lives on between frames, so an effect that has ended would otherwise keep
        // its keyword. This has to precede the set-up calls, which only ever enable keywords.
        m_Material->ClearKeywords();
        bloom = SetUpBloom();
        fullScreen |= bloom;
        // `|=` evaluates its right side even when the flag is already true. With a
        // short-circuiting `||`, the first active effect would keep the later ones from being set
        // up.
        fullScreen |= SetUpRipple();
        fullScreen |= SetUpColorMask();
        fullScreen |= SetUpRadialBlur();
    }
    if (!distortion && !fullScreen) return;

    const CommandBuffer::Pooled commands = CommandBuffer::Get(m_Tag.Name());
    DrawScreen(context, *commands, distortion, fullScreen);
    // Its first flush also executes what `DrawScreen` left recorded, so the full-screen pass is
    // done before the glowing objects are drawn.
    if (bloom) DrawBloomFactor(context, *commands);
    context.Execute(*commands);
}

void PipelinePostProcessRF::PipelinePostProcessPass::Cleanup(CommandBuffer& commands) {
    // Not done in `Execute`, because the bloom reads the buffer after this pass.
    commands.ReleaseTemporary(kBloomFactors);
}

bool PipelinePostProcessRF::PipelinePostProcessPass::SetUpRipple() {
    const Ripple& ripple = VolumeStack::Current().Get<Ripple>();
    if (!ripple.IsActive()) return false;
    const Vector2 size(m_ColorDescription.width, m_ColorDescription.height);
    m_Material->EnableKeyword(ShaderDefine::rippleKey);
    // The second pair is the size relative to the longer side: 1920 by 1080 gives (1, 0.5625), and
    // a square target gives (1, 1).
    m_Material->SetVector(ShaderDefine::rippleParams1, {Vector2(0.5f), size / std::max(size.x, size.y)});
    m_Material->SetVector(ShaderDefine::rippleParams2,
                          {ripple.offset.Get(), ripple.range.Get(), ripple.cycle.Get(), ripple.Factor.Get()});
    return true;
}

bool PipelinePostProcessRF::PipelinePostProcessPass::SetUpColorMask() {
    const ColorMask& mask = VolumeStack::Current().Get<ColorMask>();
    if (!mask.IsActive()) return false;
    m_Material->EnableKeyword(ShaderDefine::colorMaskKey);
    m_Material->SetColor(ShaderDefine::colorMaskTargetColor, mask.tint.Get());
    m_Material->SetFloat(ShaderDefine::colorMaskIntensity, mask.intensity.Get());
    return true;
}

bool PipelinePostProcessRF::PipelinePostProcessPass::SetUpRadialBlur() {
    const RadialBlur& blur = VolumeStack::Current().Get<RadialBlur>();
    if (!blur.IsActive()) return false;
    m_Material->EnableKeyword(ShaderDefine::radialBlurKey);
    m_Material->SetVector(ShaderDefine::radialBlurParam1, {blur.center.Get(), blur.start.Get(), 1});
    m_Material->SetVector(ShaderDefine::radialBlurParam2, {blur.layers.Get(), blur.factor.Get(), 0, 0});
    return true;
}

bool PipelinePostProcessRF::PipelinePostProcessPass::SetUpBloom() {
    if (!VolumeStack::Current().Get<Bloom>().IsActive()) return false;
    const SceneBloom& scene = VolumeStack::Current().Get<SceneBloom>();
    // A global value outlasts the frame, so 0 is written when the scene bloom is inactive;
    // otherwise its last factor would stay in force. The answer depends on `Bloom` alone, so a
    // factor of 0 still gets the buffer drawn.
    Shader::Globals().SetFloat(kSceneBloomFactor, scene.active ? scene.factor.Get() : 0);
    return true;
}

void PipelinePostProcessRF::PipelinePostProcessPass::DrawScreen(RenderContext& context, CommandBuffer& commands,
                                                                bool distortion, bool fullScreen) {
    const TargetId camera = m_Renderer->CameraColorTarget(), copy = kColorCopy;
    commands.GetTemporary(kColorCopy, m_ColorDescription);
    // After this both pictures are alike, so either can serve as the source. With a full-screen
    // pass the distortion reads the camera's picture and draws into the copy, which the pass then
    // brings back. Without one it reads the copy and draws into the camera's picture, and no
    // second blit is needed.
    commands.Blit(camera, copy);
    if (distortion) {
        // The objects read one of the two pictures and draw into the other, which is the one that goes on.
        commands.SetTarget(fullScreen ? copy : camera, m_Renderer->CameraDepthTarget());
        commands.SetGlobalTexture(kDistortionSource, fullScreen ? camera : copy);
        FlushAndDraw(context, commands, m_Distortions);
        // Unbinds the source, which is about to be either released or drawn over.
        commands.SetGlobalTexture(kDistortionSource, {});
    }
    if (fullScreen) commands.Blit(copy, camera, m_Material.Get(), 0);
    commands.ReleaseTemporary(kColorCopy);
}

void PipelinePostProcessRF::PipelinePostProcessPass::DrawBloomFactor(RenderContext& context, CommandBuffer& commands) {
    commands.GetTemporary(kBloomFactors, m_ColorDescription);
    commands.SetTarget(kBloomFactors, m_Renderer->CameraDepthTarget());
    // Clears the colour but not the depth, which is the camera's own: the scene's depth is what
    // hides glowing objects that stand behind something. Black means that nothing glows there.
    commands.ClearTarget(false, true, Color::black);
    FlushAndDraw(context, commands, m_BloomFactors);
    // Leaves the camera's targets set again for whatever draws next; the caller's last `Execute`
    // carries this out.
    commands.SetTarget(m_Renderer->CameraColorTarget(), m_Renderer->CameraDepthTarget());
}

}  // namespace noxa
