/*
 * Switches renderer features on and off, running their hooks through RunLogged, and describes the
 * feature types and pass events by name. A feature's m_AtWork flag pairs the hooks: SetAtWork acts
 * on changes alone, and Dispose goes through it before the feature is destroyed.
 */
#include "engine/gfx/pipeline/renderer_feature.h"

#include "engine/core/log.h"
#include "engine/gfx/shading/built_in_shaders.h"

namespace noxa {

void Describe(TypeBuilder<RenderPassEvent>& type) {
    using enum RenderPassEvent;
    type.Constant("BeforeRendering", BeforeRendering)
        .Constant("BeforeShadows", BeforeShadows)
        .Constant("AfterShadows", AfterShadows)
        .Constant("BeforeOpaques", BeforeOpaques)
        .Constant("AfterOpaques", AfterOpaques)
        .Constant("BeforeSkybox", BeforeSkybox)
        .Constant("AfterSkybox", AfterSkybox)
        .Constant("BeforeTransparents", BeforeTransparents)
        .Constant("AfterTransparents", AfterTransparents)
        .Constant("BeforePostProcessing", BeforePostProcessing)
        .Constant("AfterPostProcessing", AfterPostProcessing)
        .Constant("AfterRendering", AfterRendering);
}

void RendererFeature::Describe(TypeBuilder<RendererFeature>& type) {
    type.Field("active", &RendererFeature::active, Stored);
}

void RendererFeature::SetAtWork(bool atWork) {
    // The flag changes before any hook runs, so a second SetAtWork(true) finds true and returns. A
    // feature whose OnEnable fails skips Create but still counts as at work: it is not tried again
    // until switched off, and it does get OnDisable.
    if (std::exchange(m_AtWork, atWork) == atWork) return;
    if (!atWork) {
        RunLogged([&] { OnDisable(); }, GetType().Name());
    } else if (RunLogged([&] { OnEnable(); }, GetType().Name())) {
        RunLogged([&] { Create(); }, GetType().Name());
    }
}

void RendererFeature::Dispose() {
    // Does nothing for a feature that is not at work, which goes straight to OnDestroy.
    SetAtWork(false);
    RunLogged([&] { OnDestroy(); }, GetType().Name());
}

void RendererData::Describe(TypeBuilder<RendererData>& type) {
    type.Field("features", &RendererData::features, Stored);
}

Shader& RendererData::BloomShader() const {
    return BuiltInShaders::Get("Builtin/Bloom");
}

}  // namespace noxa
