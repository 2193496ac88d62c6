/*
 * Registers the framework's types with the type registry, in groups that each carry a name such as
 * "HalvFramework.Manager". The same call then does a little start-up work: it calls into the
 * layers, loads the deployment and defines the desktop's answer to a Java class.
 */
#include "framework/types.h"

#include "engine/os/java/desktop_java.h"
#include "framework/app_const.h"
#include "framework/assets/legacy/resource_manager2.h"
#include "framework/assets/level_load_manager.h"
#include "framework/assets/resource_manager.h"
#include "framework/data/config_manager.h"
#include "framework/facade/app_view.h"
#include "framework/game_layers.h"
#include "framework/lua/lua_component.h"
#include "framework/lua/lua_gc_async.h"
#include "framework/lua/lua_helper.h"
#include "framework/network/network_manager.h"
#include "framework/sound/music_manager.h"
#include "framework/sound/scene_sound_manager.h"
#include "framework/startup/game_manager.h"
#include "framework/startup/launch_manager.h"
#include "framework/startup/start_up_command.h"
#include "framework/util/util.h"

namespace noxa {

void RegisterFrameworkTypes(TypeRegistry& registry) {
    registry.Add<AppConst, Util, LuaHelper, IMessage, Message, View, AppView, Main, GlobalGenerator, LuaBehaviour,
                 LuaComponent, LuaGCAsync, SceneSoundManager, AssetBundleManifest>("HalvFramework");
    // Each BaseManager instantiation is a class of its own, so it is listed separately beside its
    // manager.
    registry.Add<GameManager, LaunchManager, MusicManager, ThreadManager, BaseManager<ResourceManager>, ResourceManager,
                 ResourceManager2, BaseManager<LevelLoadManager>, LevelLoadManager, LevelLoadManager::LevelInfo>(
        "HalvFramework.Manager");
    registry.Add<NetworkManager>("HalvFramework.Manager");
    registry.Add<ByteBuffer, Protocal>("HalvFramework");
    registry.Add<ConfigManager, SingleConfig>("ConfigReader");

    GameLayers::Name();
    AppConst::LoadDeployment();
    // Uses the constant from Util, so that the class defined here has the same name that callers
    // ask for. PickImage only logs and hands back no picture.
    DesktopJava::Get().Define(Util::kFileReadPlugin).Static("PickImage", [] {
        Log::Info("A picture was asked for, but this device has no gallery");
    });
}

}  // namespace noxa
