#pragma once

#include "engine/gfx/pipeline/render_context.h"
#include "rendering/features/ui_blur.h"
#include "rendering/features/ui_model_textures.h"
#include "rendering/globals/shader_define.h"

namespace noxa {

/// Serves the interface camera, which is the last overlay of its stack and on the layer "UI".
///
/// It lets that camera draw straight into the back buffer, at full resolution; fills the blurred picture behind
/// panels; draws the models that raw images show; and sets "_TimeData", the fractions of 1, 2, 4 and 8 seconds.
class UIProcessRF final : public RendererFeature {
public:
    static void Describe(TypeBuilder<UIProcessRF>& type);

    /// The one that was put to work last; null if the pipeline has none.
    static UIProcessRF* Instance();

    /// The shared blur texture, of half the screen's size. Match each request with a release: after the last, the
    /// next request captures the scene anew.
    static RenderTexture& RequestUIBlurTexture();
    static void ReleaseUIBlurTexture();
    static int UIBlurReference() { return s_BlurUsers; }

    /// What the raw image of a model shows while it has no texture of its own.
    static Texture2D& DefaultTexture() { return ShaderDefine::BlackTexture(); }

    Ref<RendererData> forwardRendererData;  ///< Whose bloom shader blurs; empty: the pipeline's.
    UIRawImageRenderer rawImageRenderer;
    UIBlurBackSettings blurBackSettings;

private:
    /// Brings the stack's picture to the back buffer before the interface is drawn, in place of afterwards.
    class CustomRenderPass final : public RenderPass {
    public:
        CustomRenderPass() { renderPassEvent = RenderPassEvent::BeforeRendering; }

        void Setup(ForwardRenderer& renderer) { m_Renderer = &renderer; }

    private:
        void OnCameraSetup(CommandBuffer& commands, RenderingData& data) override;
        void Execute(RenderContext& context, RenderingData& data) override;

        ForwardRenderer* m_Renderer = nullptr;
    };

    void OnEnable() override;
    void Create() override;
    void AddRenderPasses(ForwardRenderer& renderer, RenderingData& data) override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Despite their names, these two run once a frame.
    static void OnBeginCameraRendering(RenderContext& context, std::span<const Ref<Camera>> cameras);
    static void OnEndCameraRendering(RenderContext& context, std::span<const Ref<Camera>> cameras);

    static inline Ref<UIProcessRF> s_Instance;
    static inline Ref<RenderTexture> s_BlurTexture;
    static inline int s_BlurUsers = 0;

    Ref<Material> m_BlurMaterial;
    CustomRenderPass m_CopyPass;
    std::optional<UIBlurRenderPass> m_BlurPass;
};

}  // namespace noxa
