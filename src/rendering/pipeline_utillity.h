#pragma once

#include "engine/gfx/pipeline/render_pipeline.h"
#include "engine/gfx/pipeline/renderer_feature.h"
#include "engine/gfx/shading/material.h"
#include "engine/gfx/pipeline/forward_renderer.h"

namespace noxa {

/// Small services for renderer features.
class PipelineUtillity {
public:
    static void SetKeyword(Material& mat, PropertyId keyword, bool enable) { mat.SetKeyword(keyword, enable); }

    /// Lets `GetRenderFeature` find it. Registering twice is harmless.
    static void RegisterRendererFeature(const ForwardRenderer& renderer, RendererFeature& rf);
    /// The first `T` that was registered for a renderer, by default the pipeline's; null if there is none.
    template <class T>
    static T* GetRenderFeature(const ForwardRenderer* renderer = nullptr) {
        for (const Ref<RendererFeature>& feature : FeaturesOf(renderer ? renderer : &RenderPipeline::Renderer())) {
            if (T* match = feature.As<T>()) return match;
        }
        return nullptr;
    }

    /// A block for anybody to fill and use within one call.
    static PropertyBlock& MPB();

private:
    static std::vector<Ref<RendererFeature>>& FeaturesOf(const ForwardRenderer* renderer);
};

}  // namespace noxa
