#pragma once

#include "framework/lua/lua_behaviour.h"

namespace noxa {

/// The framework's root: it boots the scripts, calls their frame functions, and shuts them down when it is destroyed.
///
/// In its first frame "MainInit" runs and the frame functions begin; "InitGame" comes one frame later. Focus, pause,
/// quit and low-memory events reach the Lua table "GameManager" only once the scripts have called `SetInitialized`.
class GameManager final : public LuaBehaviour {
public:
    static void Describe(TypeBuilder<GameManager>& type);

    static void QuitApplication();

    void SetInitialized() { LuaBehaviour::SetInitialized(true); }
    /// The start-up from the boot of Lua on. It ends when the scripts have set `luaInited`.
    Routine InitGameLogic();
    void OnLowMemory() { CallMethod("OnLowMemory"); }
    void OnBackToLauncher() { CallMethod("OnBackToLauncher"); }

    static inline Ref<GameManager> instance;
    /// Set by the scripts once they are ready; it lasts as long as the application.
    static bool LuaInited();
    static void SetLuaInited(bool inited);

private:
    void OnCreate() override;
    void Start() override;
    Routine OnInit();
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override { CallMethod("OnApplicationQuit"); }
    void ReleaseBinders() override;
};

}  // namespace noxa
