/*
 * Checks what outlives a scene load or the destruction of its owner: managers, the shader cache,
 * registered renderer features and a borrowed blur texture. Each test keeps a reference, destroys
 * or replaces something, and then looks at what is left.
 */
#include "engine/scene/scene.h"
#include "rendering/features/mirror_feature.h"
#include "rendering/features/ui_process_feature.h"
#include "rendering/globals/shader_cache_manager.h"
#include "rendering/manager_base.h"
#include "rendering/pipeline_utillity.h"
#include "support/rendering/render_test.h"

namespace noxa::test {
namespace {

using LifetimeTest = RenderTest;

class Weather final : public ManagerBase<Weather> {};

TEST_F(LifetimeTest, ManagersAndTheFirstShaderCacheSurviveASceneLoad) {
    const Ref<Weather> weather = Weather::Instance();
    // A Ref tests false once its object is gone, so these tell after the load which of the two
    // caches is still alive.
    const Ref<ShaderCacheManager> first = AddNew<ShaderCacheManager>(), second = AddNew<ShaderCacheManager>();
    Step();
    Scenes::Open("Field", LoadSceneMode::Single);
    EXPECT_EQ(&Weather::Instance(), weather.Get());
    EXPECT_EQ(weather->Name(), "GAME_ROOT");
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
}

TEST_F(LifetimeTest, ARegisteredFeatureIsFoundByItsTypeUntilItIsDestroyed) {
    UIProcessRF& feature = *UIProcessRF::Instance();
    PipelineUtillity::RegisterRendererFeature(RenderPipeline::Renderer(), feature);
    EXPECT_EQ(PipelineUtillity::GetRenderFeature<UIProcessRF>(), &feature);
    EXPECT_FALSE(PipelineUtillity::GetRenderFeature<MirrorReflectionRF>());

    // The texture is borrowed while the feature exists and returned after it has been destroyed,
    // so the release must not depend on the feature object.
    UIProcessRF::RequestUIBlurTexture();
    feature.DestroyImmediate();
    EXPECT_FALSE(PipelineUtillity::GetRenderFeature<UIProcessRF>());
    UIProcessRF::ReleaseUIBlurTexture();
    EXPECT_EQ(RenderTexture::TemporariesOnLoan(), 0) << "the blur texture goes back without its feature";
}

}  // namespace

}  // namespace noxa::test
