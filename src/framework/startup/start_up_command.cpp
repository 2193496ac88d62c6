/*
 * Brings the framework up in two stages. InitGameMangager makes the game object and calls StartUp
 * on the facade, while StartUpCommand adds the socket command and the managers to that same
 * facade, one after another.
 */
#include "framework/startup/start_up_command.h"

#include "framework/assets/level_load_manager.h"
#include "framework/assets/resource_manager.h"
#include "framework/facade/app_view.h"
#include "framework/facade/socket_command.h"
#include "framework/network/network_manager.h"
#include "framework/seams/upper_types.h"
#include "framework/sound/music_manager.h"
#include "framework/startup/game_manager.h"
#include "framework/util/util.h"

namespace noxa {

void GlobalGenerator::InitGameMangager() {
    if (SceneObject::Find(ManagerName::Game)) return;
    // Made before StartUp runs, so that a nested or later call finds the object and stops at the
    // check above.
    SceneObject::Create(ManagerName::Game);
    AppFacade::Instance().StartUp();
}

void StartUpCommand::Execute(const IMessage&) {
    if (!Util::CheckEnvironment()) return;
    if (SceneObject* generator = SceneObject::Find("GlobalGenerator")) generator->AddComponent<AppView>();

    AppFacade& facade = AppFacade::Instance();
    facade.RegisterCommand(NotiConst::DISPATCH_MESSAGE, CommandOf<SocketCommand>);
    facade.AddManager(ManagerName::Lua, LuaScriptMgr::Instance());
    // The panel manager's type is looked up at run time, and without it start-up goes on with no
    // panel manager.
    if (const Type* panels = UpperTypes::Find(UpperTypes::kPanelManager)) {
        facade.AddComponentManager(ManagerName::Panel, *panels);
    }
    facade.AddManager<MusicManager>(ManagerName::Music);
    facade.AddManager<NetworkManager>(ManagerName::Network);
    facade.AddManager<ResourceManager>(ManagerName::Resource);
    facade.AddManager<ThreadManager>(ManagerName::Thread);
    facade.AddManager<LevelLoadManager>(ManagerName::LevelLoadManager);
    // Comes last, when the managers above have already been added.
    facade.AddManager<GameManager>(ManagerName::Game);
    Log::Info("HalvFramework StartUp-------->>>>>");
}

}  // namespace noxa
