#pragma once

#include "framework/facade/facade.h"

namespace noxa {

class LevelLoadManager;
class LuaScriptMgr;
class MusicManager;
class NetworkManager;
class PanelManager;
class ResourceManager;
class ThreadManager;

/// The base of the managers, and of components that listen to the facade's messages. Each getter gives null while
/// there is no such manager.
class View : public Component, public IView {
public:
    static void Describe(TypeBuilder<View>& type);

    void OnMessage(const IMessage& /*message*/) override {}

    /// An empty list does nothing.
    static void RegisterMessage(IView& view, const MessageNames& messages);
    static void RemoveMessage(IView& view, const MessageNames& messages);

    static AppFacade& GetFacade() { return AppFacade::Instance(); }
    LuaScriptMgr* LuaManager();
    void SetLuaManager(LuaScriptMgr* manager) { m_LuaMgr = manager; }
    static MusicManager* GetMusicManager();
    static ThreadManager* GetThreadManager();
    /// Templates, so that only a caller needs to know these two classes.
    template <class T = NetworkManager>
    static T* NetManager() {
        return GetFacade().GetManager<T>(ManagerName::Network);
    }
    template <class T = PanelManager>
    static T* GetPanelManager() {
        return GetFacade().GetManager<T>(ManagerName::Panel);
    }
    /// These two are the singletons on "==== Main ====", not the facade's components of the same types.
    static ResourceManager* ResManager();
    static LevelLoadManager* GetLevelLoadManager();

private:
    LuaScriptMgr* m_LuaMgr = nullptr;
};

}  // namespace noxa
