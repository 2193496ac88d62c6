/*
 * Adds the rendering features, their components and the image effect to the type registry in a
 * single call. The string beside a group goes with all types in it: twelve share "NOXA",
 * ImageEffect has "Noxa.UI", and FlareForPipeline is added without one.
 */
#include "rendering/features/types.h"

#include "rendering/features/image_effect.h"
#include "rendering/features/lens_flare_feature.h"
#include "rendering/features/mirror_feature.h"
#include "rendering/features/post_process_controller.h"
#include "rendering/features/post_process_feature.h"
#include "rendering/features/screen_effects.h"
#include "rendering/features/ui_process_feature.h"

namespace noxa {

void RegisterRenderFeatureTypes(TypeRegistry& registry) {
    registry.Add<PipelinePostProcessRF, PostProcessController, Ripple, ColorMask, RadialBlur, SceneBloom>("NOXA");
    registry.Add<LensFlarePassFeature, LensFlareForPipeline, MirrorReflectionRF, MirrorReflection>("NOXA");
    registry.Add<UIProcessRF, UIBlurBack, UIRenderTextureRenderer>("NOXA");
    registry.Add<FlareForPipeline>();
    registry.Add<ImageEffect>("Noxa.UI");
}

}  // namespace noxa
