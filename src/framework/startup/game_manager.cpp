/*
 * Boots the scripts in a routine and passes frame and application events on to them. `Start` makes
 * the optional helpers of higher layers and begins `OnInit`, which puts up the launch screen and
 * then awaits `InitGameLogic`. That starts Lua, waits a frame, calls "InitGame" and polls until
 * the scripts set `luaInited`. `ReleaseBinders` takes things down in an order that keeps Lua alive
 * while others still call into it.
 */
#include "framework/startup/game_manager.h"

#include "engine/os/shell.h"
#include "engine/scene/application.h"
#include "framework/app_const.h"
#include "framework/assets/i18n_manager.h"
#include "framework/network/network_manager.h"
#include "framework/seams/launch_state.h"
#include "framework/seams/upper_types.h"
#include "resources/data/localization.h"

namespace noxa {
namespace {

void UnloadNetwork() {
    if (NetworkManager* network = View::NetManager()) network->Unload();
}

}  // namespace

void GameManager::Describe(TypeBuilder<GameManager>& type) {
    type.StaticField("instance", &instance, Scripted)
        .StaticProperty("luaInited", &LuaInited, &SetLuaInited, Scripted)
        .Static("QuitApplication", &QuitApplication, Scripted)
        .Method("SetInitialized", &GameManager::SetInitialized, Scripted)
        .Method("InitGameLogic", &GameManager::InitGameLogic, Scripted)
        .Method("OnBackToLauncher", &GameManager::OnBackToLauncher, ByName);
}

namespace {

// Held as a service and not in the component, so the flag outlives a `GameManager`. Unless it is
// set back to false, a later start-up finds it true and its final wait ends at once.
struct ScriptsReady {
    bool luaInited = false;
};

}  // namespace

bool GameManager::LuaInited() {
    return Service<ScriptsReady>().luaInited;
}

void GameManager::SetLuaInited(bool inited) {
    Service<ScriptsReady>().luaInited = inited;
}

void GameManager::QuitApplication() {
    Application::Quit();
}

void GameManager::OnCreate() {
    instance = this;
    Owner().KeepAcrossScenes();
    Shell::Get().SetSleepTimeout(Shell::kNeverSleep);
    Application::SetTargetFrameRate(AppConst::GameFrameRate);
    Application::LowMemory().Connect(this, [this] { OnLowMemory(); });
}

void GameManager::Start() {
    // A class that is not registered is skipped, but a registered one without "Create" throws.
    for (const char* name : {UpperTypes::kNativeReceiver, UpperTypes::kAnimatorControllers}) {
        if (const Type* type = UpperTypes::Find(name)) UpperTypes::MemberOf(*type, "Create").Call({}, {});
    }
    StartRoutine(OnInit());
}

Routine GameManager::OnInit() {
    GetFacade().SendMessageCommand(NotiConst::LAUNCH_SHOW_PANEL, true);
    GetFacade().SendMessageCommand(NotiConst::LAUNCH_SHOW_MESSAGE, GP_Localization::I18N(GP_CODE::Outer_InitingGame));
    I18NManager::LoadAbI18NInfo();
    co_await InitGameLogic();
}

Routine GameManager::InitGameLogic() {
    LuaScriptMgr::Instance().Start();
    co_await NextFrame();

    // At error level, so that a release build's log has it too.
    Log::Error("Start-->InitGame,REPORT_POINT.BeginUpdateLua");
    LaunchState::Get().beginUpdateLua.Fire();
    // If this call already sets `luaInited`, the loop below ends without waiting a frame.
    // Otherwise it looks once a frame, with no time limit, and `OnInit` stays suspended with it.
    LuaScriptMgr::Instance().CallLuaFunction("InitGame");
    while (!LuaInited()) co_await NextFrame();
}

void GameManager::FixedUpdate() {
    // `ReleaseBinders` sets the manager to null, so each of the three frame functions tests for it
    // before it calls.
    if (LuaScriptMgr* lua = LuaManager()) lua->FixedUpdate();
}

void GameManager::Update() {
    if (LuaScriptMgr* lua = LuaManager()) lua->Update();
}

void GameManager::LateUpdate() {
    if (LuaScriptMgr* lua = LuaManager()) lua->LateUpate();
}

void GameManager::OnApplicationFocus(bool focused) {
    CallMethod("OnApplicationFocus", std::array{Value(focused)});
}

void GameManager::OnApplicationPause(bool paused) {
    CallMethod("OnApplicationPause", std::array{Value(paused)});
}

void GameManager::ReleaseBinders() {
    LuaBehaviour::ReleaseBinders();
    // The handler connected in `OnCreate` captures `this`, so it must be cut before the component
    // goes.
    Application::LowMemory().Disconnect(this);
    UnloadNetwork();  // It calls into Lua, so it goes first.
    if (LuaScriptMgr* lua = LuaManager()) lua->Destroy();
    SetLuaManager(nullptr);
    instance = nullptr;
    Log::Info("~GameManager was destroyed");
}

}  // namespace noxa
