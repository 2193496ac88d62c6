/*
 * Fills one shared texture with a blurred copy of the scene and shows it in raw images. UIBlurBack
 * requests the texture from UIProcessRF when enabled and releases it when disabled; in between,
 * UIProcessRF enqueues UIBlurRenderPass for as long as NeedAddPass agrees. The pass spreads its
 * work over frames with two counters, m_Runs and m_FramesToSkip, which Reset sets back to zero.
 */
#include "rendering/features/ui_blur.h"

#include "engine/core/waits.h"
#include "engine/gfx/pipeline/forward_renderer.h"
#include "engine/scene/scene_object.h"
#include "rendering/features/ui_process_feature.h"

namespace noxa {
namespace {

const PropertyId kSample("UIBlurRenderPass"), kHalfway("_UIBlurTempMap");

constexpr int kAcross = 1, kUpwards = 2;
constexpr int kContinuousBlurs = 4;

}  // namespace

void UIBlurBackSettings::Describe(TypeBuilder<UIBlurBackSettings>& type) {
    type.Field("blurTime", &UIBlurBackSettings::blurTime, Stored)
        .Field("frameInterval", &UIBlurBackSettings::frameInterval, Stored)
        .Field("JustOneFrame", &UIBlurBackSettings::JustOneFrame, Stored);
}

void UIBlurRenderPass::Setup(const ForwardRenderer& renderer, RenderTexture& result) {
    m_Source = renderer.CameraColorTarget();
    m_Result = result;
}

void UIBlurRenderPass::Execute(RenderContext& context, RenderingData&) {
    const CommandBuffer::Pooled commands = CommandBuffer::Get(kSample.Name());
    {
        const ProfilingScope scope(*commands, kSample);
        Render(*commands);
    }
    context.Execute(*commands);
}

void UIBlurRenderPass::Render(CommandBuffer& commands) {
    // This countdown advances only when the pass executes, so the pass must stay enqueued through
    // its idle frames. With frameInterval 2 it works in frames 0, 3, 6 and 9.
    if (m_FramesToSkip > 0) {
        --m_FramesToSkip;
        return;
    }
    m_FramesToSkip = m_Settings.frameInterval;

    if (!m_Settings.JustOneFrame) {
        Blur(commands, m_Source, kContinuousBlurs);
    } else if (m_Runs++ == 0) {
        commands.Blit(m_Source, *m_Result);
    } else {
        Blur(commands, *m_Result, 1);
    }
}

void UIBlurRenderPass::Blur(CommandBuffer& commands, const TargetId& source, int times) {
    const TargetId result = *m_Result;
    commands.GetTemporary(kHalfway, {std::max(m_Result->Width() / 2, 1), std::max(m_Result->Height() / 2, 1)});
    // Only the first round reads the source; later ones read the result, so the blur adds up. The
    // detour through the temporary also lets source and result be the same texture.
    for (int done = 0; done < times; ++done) {
        commands.Blit(done == 0 ? source : result, kHalfway, m_Material.Get(), kAcross);
        commands.Blit(kHalfway, result, m_Material.Get(), kUpwards);
    }
    commands.ReleaseTemporary(kHalfway);
}

void UIBlurBack::OnCreate() {
    m_RawImage = Owner().GetComponent<RawImage>();
}

void UIBlurBack::OnEnable() {
    if (!m_RawImage) return;
    m_HoldsTexture = true;
    m_RawImage->SetTexture(UIProcessRF::RequestUIBlurTexture());
    // Hidden until the frame ends, because a newly requested texture holds no picture until the
    // pass has run.
    m_RawImage->SetEnabled(false);
    StartRoutine(ShowAfterCapture());
}

Routine UIBlurBack::ShowAfterCapture() {
    co_await EndOfFrame();
    if (m_RawImage) m_RawImage->SetEnabled(true);
}

void UIBlurBack::OnDisable() {
    // Without a raw image nothing was requested; the flag keeps the shared user count balanced.
    if (std::exchange(m_HoldsTexture, false)) UIProcessRF::ReleaseUIBlurTexture();
}

}  // namespace noxa
