#include "framework/facade/view.h"

#include "framework/assets/level_load_manager.h"
#include "framework/assets/resource_manager.h"
#include "framework/lua/lua_script_mgr.h"
#include "framework/sound/music_manager.h"
#include "framework/startup/start_up_command.h"

namespace noxa {

void View::Describe(TypeBuilder<View>& type) {
    type.Method(
        "OnMessage", [](View& self, IMessage& message) { self.OnMessage(message); }, Scripted);
}

void View::RegisterMessage(IView& view, const MessageNames& messages) {
    if (!messages.empty()) Controller::Instance()->RegisterViewCommand(view, messages);
}

void View::RemoveMessage(IView& view, const MessageNames& messages) {
    if (!messages.empty()) Controller::Instance()->RemoveViewCommand(view, messages);
}

LuaScriptMgr* View::LuaManager() {
    if (!m_LuaMgr) m_LuaMgr = GetFacade().GetManager<LuaScriptMgr>(ManagerName::Lua);
    return m_LuaMgr;
}

MusicManager* View::GetMusicManager() {
    return GetFacade().GetManager<MusicManager>(ManagerName::Music);
}

ThreadManager* View::GetThreadManager() {
    return GetFacade().GetManager<ThreadManager>(ManagerName::Thread);
}

ResourceManager* View::ResManager() {
    return ResourceManager::Instance();
}

LevelLoadManager* View::GetLevelLoadManager() {
    return LevelLoadManager::Instance();
}

}  // namespace noxa
