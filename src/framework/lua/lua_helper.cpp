/*
 * Gives scripts static functions for finding types, sending commands, reaching the managers and
 * handing data to a Lua function. The command and the manager getters pass straight on to the
 * facade or to View.
 */
#include "framework/lua/lua_helper.h"

#include "engine/core/text.h"
#include "engine/reflect/registry.h"
#include "framework/assets/level_load_manager.h"
#include "framework/assets/resource_manager.h"
#include "framework/sound/music_manager.h"

namespace noxa {

void LuaHelper::Describe(TypeBuilder<LuaHelper>& type) {
    type.Static("GetType", &GetType, Scripted)
        .Static("SendMessageCommand", &SendMessageCommand, Scripted)
        .Static("GetPanelManager", &GetPanelManager, Scripted)
        .Static("GetNetManager", &GetNetManager, Scripted)
        .Static("GetResManager", &GetResManager, Scripted)
        .Static("GetLevelLoadManager", &GetLevelLoadManager, Scripted)
        .Static("GetMusicManager", &GetMusicManager, Scripted)
        .Static("OnCallLuaFunc", &OnCallLuaFunc, Scripted)
        .Static("OnJsonCallFunc", &OnJsonCallFunc, Scripted);
}

const Type* LuaHelper::GetType(std::string_view classname) {
    const TypeRegistry& registry = TypeRegistry::Get();
    const Type* type = registry.Find(classname);
    // An unknown name and a type without an entry both end up as end(), so one test covers them
    // before the module is read. Types of the engine's own module are held back as null.
    const auto entry = type ? registry.Entries().find(type->Name()) : registry.Entries().end();
    return entry == registry.Entries().end() || entry->second.module == TypeRegistry::kEngine ? nullptr : type;
}

void LuaHelper::SendMessageCommand(std::string message, Value body) {
    AppFacade::Instance().SendMessageCommand(std::move(message), std::move(body));
}

Component* LuaHelper::GetPanelManager() {
    return View::GetPanelManager<Component>();
}

Component* LuaHelper::GetNetManager() {
    return View::NetManager<Component>();
}

ResourceManager* LuaHelper::GetResManager() {
    // View::ResManager would give the singleton instead, so the facade is asked directly.
    return AppFacade::Instance().GetManager<ResourceManager>(ManagerName::Resource);
}

LevelLoadManager* LuaHelper::GetLevelLoadManager() {
    return AppFacade::Instance().GetManager<LevelLoadManager>(ManagerName::LevelLoadManager);
}

MusicManager* LuaHelper::GetMusicManager() {
    return View::GetMusicManager();
}

void LuaHelper::OnCallLuaFunc(ByteSpan data, const Function& func) {
    // The log line comes after the call, so a function that throws leaves none; OnJsonCallFunc
    // logs first.
    func(data);
    Log::Warning("OnCallLuaFunc buffer:>>Bytes lenght:>>{0}", data.size());
}

void LuaHelper::OnJsonCallFunc(const std::string& data, const Function& func) {
    Log::Warning("OnJsonCallback data:>>{0} lenght:>>{1}", data, text::Length(data));
    func(data);
}

}  // namespace noxa
