/*
 * Ties the interface camera into the render pipeline. Frame events set the shader time and have
 * UIModelStage draw its models, while AddRenderPasses, called for a camera, enqueues the blur and
 * the copy to the back buffer. The blur texture and its user count are static and shared by all
 * UIBlurBack components; the pass that fills the texture belongs to the feature instance. OnEnable
 * has to make the blur material before Create hands it to that pass.
 */
#include "rendering/features/ui_process_feature.h"

#include "engine/core/time.h"
#include "engine/gfx/device/screen.h"
#include "engine/gfx/pipeline/forward_renderer.h"
#include "engine/gfx/pipeline/quality.h"
#include "engine/gfx/pipeline/render_pipeline.h"
#include "engine/scene/scene_object.h"

namespace noxa {
namespace {

const PropertyId kTimeData("_TimeData");

bool DrawsInterface(std::span<const Ref<Camera>> cameras) {
    return std::ranges::any_of(cameras,
                               [](const Ref<Camera>& camera) { return camera && camera->Owner().Tag() == "UICamera"; });
}

}  // namespace

void UIProcessRF::Describe(TypeBuilder<UIProcessRF>& type) {
    type.Field("forwardRendererData", &UIProcessRF::forwardRendererData, Stored)
        .Field("UIRawImageRenderer", &UIProcessRF::rawImageRenderer, Stored)
        .Field("UIBlurBackSettings", &UIProcessRF::blurBackSettings, Stored);
}

UIProcessRF* UIProcessRF::Instance() {
    // Before the first frame, this is what puts the features to work.
    RenderPipeline::Settings();
    return s_Instance.Get();
}

void UIProcessRF::OnEnable() {
    const RendererData& renderer = forwardRendererData ? *forwardRendererData : *Quality::Pipeline().renderer;
    if (!m_BlurMaterial) m_BlurMaterial = noxa::Create<Material>(&renderer.BloomShader());
    RenderPipeline::BeginFrame().Connect(this, OnBeginCameraRendering);
    RenderPipeline::EndFrame().Connect(this, OnEndCameraRendering);
}

void UIProcessRF::Create() {
    s_Instance = this;
    // Building the pass anew also zeroes its counters, so the next blur starts with a fresh
    // capture. The pass keeps a reference to blurBackSettings, so changed values reach it without
    // a rebuild.
    m_BlurPass.emplace(m_BlurMaterial, blurBackSettings);
}

void UIProcessRF::OnDisable() {
    RenderPipeline::BeginFrame().Disconnect(this);
    RenderPipeline::EndFrame().Disconnect(this);
}

void UIProcessRF::OnDestroy() {
    if (m_BlurMaterial) m_BlurMaterial->DestroyImmediate();
}

void UIProcessRF::AddRenderPasses(ForwardRenderer& renderer, RenderingData& data) {
    if (!data.resolveFinalTarget || !data.isOverlay || data.camera.Owner().Layer() != Layers::kUI) return;

    // The blur takes its source now, before the copy points the renderer at the back buffer.
    if (s_BlurTexture && m_BlurPass->NeedAddPass()) {
        m_BlurPass->Setup(renderer, *s_BlurTexture);
        renderer.EnqueuePass(*m_BlurPass);
    }
    // A camera that already draws to the back buffer needs no copy.
    if (renderer.CameraColorTarget() != TargetId::CameraTarget()) {
        m_CopyPass.Setup(renderer);
        renderer.EnqueuePass(m_CopyPass);
    }
    // The picture is in the back buffer by then, so the final resolve is switched off for this
    // camera.
    data.resolveFinalTarget = false;
}

void UIProcessRF::CustomRenderPass::OnCameraSetup(CommandBuffer&, RenderingData&) {
    m_Renderer->ConfigureCameraTarget(TargetId::CameraTarget(), TargetId::CameraTarget());
}

void UIProcessRF::CustomRenderPass::Execute(RenderContext& context, RenderingData&) {
    const CommandBuffer::Pooled commands = CommandBuffer::Get("Copy To Target");
    commands->Blit(TargetId::Active(), TargetId::CameraTarget());
    // Clears depth but keeps colour, which holds the picture just copied.
    commands->ClearTarget(true, false);
    context.Execute(*commands);
}

void UIProcessRF::OnBeginCameraRendering(RenderContext&, std::span<const Ref<Camera>> cameras) {
    // After 5 seconds the quotients are 5, 2.5, 1.25 and 0.625, so the shaders get 0, 0.5, 0.25
    // and 0.625.
    Shader::Globals().SetVector(kTimeData, glm::fract(Time::SinceLevelLoad() / Vector4(1, 2, 4, 8)));
    // The models have to be drawn before the interface camera shows their textures.
    if (DrawsInterface(cameras)) UIModelStage::Get().BeginUIModelRedering();
}

void UIProcessRF::OnEndCameraRendering(RenderContext&, std::span<const Ref<Camera>> cameras) {
    if (DrawsInterface(cameras)) UIModelStage::Get().EndUIModelRedering();
}

RenderTexture& UIProcessRF::RequestUIBlurTexture() {
    ++s_BlurUsers;
    if (!s_BlurTexture) {
        // The size is taken at the first request and kept until the last release, even if the
        // screen changes meanwhile.
        s_BlurTexture = RenderTexture::GetTemporary({std::max(Screen::Width() / 2, 1), std::max(Screen::Height() / 2, 1)});
    }
    return *s_BlurTexture;
}

void UIProcessRF::ReleaseUIBlurTexture() {
    // A release without a request is ignored, and with two users the first release stops here.
    if (s_BlurUsers == 0 || --s_BlurUsers > 0) return;
    // Without the reset, a finished JustOneFrame blur would keep NeedAddPass false, and the next
    // texture would never be filled.
    if (s_Instance) s_Instance->m_BlurPass->Reset();
    RenderTexture::ReleaseTemporary(std::exchange(s_BlurTexture, nullptr).Get());
}

}  // namespace noxa
