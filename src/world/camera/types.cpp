/*
 * Registers the component types of the world's cameras: first the main camera, the gesture
 * controllers and the actor tag, then the secondary cameras.
 */
#include "world/camera/types.h"

#include "engine/reflect/registry.h"
#include "world/camera/actor_tag.h"
#include "world/camera/main_camera_controller.h"
#include "world/camera/screen_input_controller.h"
#include "world/camera/secondary_cameras.h"

namespace noxa {

void RegisterWorldCameraTypes(TypeRegistry& registry) {
    registry.Add<MainCameraController, ScreenInputController, LoginSceneCameraController, ActorTag>();
    registry.Add<CameraFollow, CameraJoyStickController, ShakeCamera, SimpleInputController>();
}

}  // namespace noxa
