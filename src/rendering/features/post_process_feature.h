#pragma once

#include "engine/gfx/pipeline/render_context.h"
#include "engine/gfx/pipeline/renderer_feature.h"

namespace noxa {

/// Draws the game's own effects for each base camera with post-processing: the distortion objects, then one pass
/// through a material whose keywords follow the volume stack, and last the buffer that tells the bloom what glows.
///
/// The settings are read when the feature is put to work.
class PipelinePostProcessRF final : public RendererFeature {
public:
    struct EffectDistortion {
        static void Describe(TypeBuilder<EffectDistortion>& type);

        bool enabled = false;
        FilterSettings filterSettings;
    };
    /// Only kept for content.
    struct HighlightSettings {
        static void Describe(TypeBuilder<HighlightSettings>& type);

        LayerMask layerMask;
        std::vector<std::string> passNames;
    };
    struct CustomBloomFactor {
        static void Describe(TypeBuilder<CustomBloomFactor>& type);

        int downSampleScale = 1;  ///< Only kept: the buffer is tested against the camera's depth, at full size.
        FilterSettings filterSettings;
    };
    struct CustomPostProcess {
        static void Describe(TypeBuilder<CustomPostProcess>& type);

        Ref<Material> material;
        CustomBloomFactor bloomFactor;
    };

    static void Describe(TypeBuilder<PipelinePostProcessRF>& type);

    std::string passTag = "CustomPostProcessRF";
    RenderPassEvent renderPassEvent = RenderPassEvent::BeforeRendering;
    EffectDistortion effectDistortion;
    HighlightSettings highlightSettings;
    CustomPostProcess postProcessSettings;

private:
    class PipelinePostProcessPass final : public RenderPass {
    public:
        explicit PipelinePostProcessPass(const PipelinePostProcessRF& settings);

        void Setup(ForwardRenderer& renderer) { m_Renderer = &renderer; }

    private:
        void Configure(CommandBuffer& commands, const TargetDescription& cameraTarget) override;
        void Execute(RenderContext& context, RenderingData& data) override;
        void Cleanup(CommandBuffer& commands) override;

        /// Each sets one effect up from the volume stack, and answers whether it shows.
        bool SetUpRipple();
        bool SetUpColorMask();
        bool SetUpRadialBlur();
        static bool SetUpBloom();

        void DrawScreen(RenderContext& context, CommandBuffer& commands, bool distortion, bool fullScreen);
        void DrawBloomFactor(RenderContext& context, CommandBuffer& commands);

        PropertyId m_Tag;
        bool m_DistortionEnabled;
        DrawFilter m_Distortions;
        DrawFilter m_BloomFactors;
        Ref<Material> m_Material;
        ForwardRenderer* m_Renderer = nullptr;
        TargetDescription m_ColorDescription;
    };

    void Create() override { m_Pass.emplace(*this); }
    void AddRenderPasses(ForwardRenderer& renderer, RenderingData& data) override;

    std::optional<PipelinePostProcessPass> m_Pass;
};

}  // namespace noxa
