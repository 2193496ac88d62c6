#pragma once

#include <list>

#include "engine/gfx/cameras/camera.h"

namespace noxa {

enum class GameCameraType { MainCamera, UICamera, RTCamera };
void Describe(TypeBuilder<GameCameraType>& type);

/// Tells the `CameraManager` what part the camera of its object plays.
class CameraExtensionData final : public Component {
public:
    static void Describe(TypeBuilder<CameraExtensionData>& type);

    Camera* GetCamera() const { return m_Camera.Get(); }

    GameCameraType cameraType = GameCameraType::MainCamera;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    Ref<Camera> m_Camera;
};

/// Keeps the interface camera on top of the main camera that was enabled last. Without a main camera the interface
/// camera draws by itself, over its background colour.
class CameraManager {
public:
    /// Each camera once: the disabled ones at the front, the enabled ones behind in the order of their enabling.
    using CameraList = std::list<Ref<CameraExtensionData>>;

    static void OnCameraEnable(CameraExtensionData& data);
    static void OnCameraDisable(CameraExtensionData& data);
    static void OnCameraDestroy(CameraExtensionData& data);

    static CameraList* GetCameraList(GameCameraType type, bool autoCreate);
    /// The last of the type's list, if that one is active and enabled.
    static CameraExtensionData* GetLastActivedCameraData(GameCameraType type);
    static void UpdateCameraStack();

    /// Those that the latest `UpdateCameraStack` chose.
    static inline Ref<CameraExtensionData> MainCameraData;
    static inline Ref<CameraExtensionData> UICameraData;
};

}  // namespace noxa
