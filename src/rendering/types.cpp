/*
 * Adds the rendering components and managers to the registry it is given, then passes the same
 * registry on to the functions for render features and effects. The types are template arguments,
 * so a new one needs its header included here as well as a place in a list.
 */
#include "rendering/types.h"

#include "rendering/cameras/camera_effect.h"
#include "rendering/cameras/camera_manager.h"
#include "rendering/cameras/occlusion_fade.h"
#include "rendering/cameras/occlusion_translucency.h"
#include "rendering/cameras/scene_view_camera_cull.h"
#include "rendering/dont_destory_self.h"
#include "rendering/effects/types.h"
#include "rendering/features/types.h"
#include "rendering/globals/shader_cache_manager.h"
#include "rendering/globals/shader_common_res.h"
#include "rendering/globals/shader_variable_manager.h"
#include "rendering/instancing/gpu_instance.h"
#include "rendering/lights/point_lights.h"
#include "rendering/quality/effect_lod.h"
#include "rendering/quality/render_quality.h"
#include "rendering/quality/scene_performance.h"
#include "rendering/quality/shader_manager.h"
#include "rendering/shadows/dynamic_shadow_partner.h"
#include "rendering/shadows/planar_shadows.h"
#include "rendering/shadows/projector_shadows.h"

namespace noxa {

void RegisterRenderingTypes(TypeRegistry& registry) {
    registry.Add<DontDestorySelf, ShaderVariableManager, ShaderCommonRes, ShaderCacheManager, PointLightPasser>();
    registry.Add<NoxaPointLightManager, NoxaPointLighting, NoxaScenePointLighting>();
    // `PlanarShadow` is not listed itself: its constructor is protected, and it serves as the base
    // of the first two types here.
    registry.Add<SetShadowInfo, UpdatePlaneShadowPosY, ActorShadow, DynamicShadowPartner>();
    registry.Add<ShadowScript, ShadowFollowCom>();
    registry.Add<CameraEffect, CameraDepthSettings, CameraOcclusionTrans, CameraOcclusionTranslucency>();
    registry.Add<SceneViewCameraCull, SceneViewCameraFollower>();
    registry.Add<ShaderManager, AutoChangeMaterial, EffectLodManager, EffectLodAgent, EffectEnvSetting>();
    // This group and the next pass "NOXA" to `Add`, the ones above pass nothing, so moving a type
    // between them changes what the registry is told about it.
    registry.Add<CameraExtensionData, GameCameraType, RenderQuality, ScenePerformance, ScenePerformanceManager>("NOXA");
    registry.Add<GPUInstance, GPUInstanceDebug>("NOXA");
    RegisterRenderFeatureTypes(registry);
    RegisterEffectTypes(registry);
}

}  // namespace noxa
