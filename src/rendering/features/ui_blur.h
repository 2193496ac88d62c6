#pragma once

#include "engine/gfx/pipeline/renderer_feature.h"
#include "engine/gfx/resources/render_texture.h"
#include "engine/gui/graphics/raw_image.h"

namespace noxa {

struct UIBlurBackSettings {
    static void Describe(TypeBuilder<UIBlurBackSettings>& type);

    int blurTime = 4;       ///< With `JustOneFrame`, the runs in all: the first captures, the others blur.
    int frameInterval = 2;  ///< The idle frames after each run.
    bool JustOneFrame = true;  ///< Without it, every run captures the scene anew and blurs it in full.
};

/// Fills the shared blur texture from what the cameras below the interface have drawn.
class UIBlurRenderPass final : public RenderPass {
public:
    /// The material blurs across in its pass 1, and upwards in its pass 2.
    UIBlurRenderPass(Ref<Material> material, const UIBlurBackSettings& settings)
        : m_Material(std::move(material)), m_Settings(settings) {}

    bool NeedAddPass() const { return !m_Settings.JustOneFrame || m_Runs < m_Settings.blurTime; }
    /// Takes the renderer's present colour target as the source.
    void Setup(const ForwardRenderer& renderer, RenderTexture& result);
    /// The next run captures anew.
    void Reset() { m_Runs = m_FramesToSkip = 0; }

private:
    void Execute(RenderContext& context, RenderingData& data) override;
    void Render(CommandBuffer& commands);
    void Blur(CommandBuffer& commands, const TargetId& source, int times);

    Ref<Material> m_Material;
    const UIBlurBackSettings& m_Settings;
    TargetId m_Source;
    Ref<RenderTexture> m_Result;
    int m_Runs = 0;
    int m_FramesToSkip = 0;
};

/// Shows the blurred scene in its object's raw image while it is enabled. All of them share one picture, which is
/// captured when the first is enabled.
class UIBlurBack final : public UiComponent {
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    Routine ShowAfterCapture();

    Ref<RawImage> m_RawImage;
    bool m_HoldsTexture = false;
};

}  // namespace noxa
