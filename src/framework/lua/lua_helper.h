#pragma once

#include "engine/reflect/function.h"
#include "engine/scene/component.h"

namespace noxa {

class LevelLoadManager;
class MusicManager;
class ResourceManager;

/// The scripts' way to the facade. Each getter gives null while there is no such manager.
struct LuaHelper {
    static void Describe(TypeBuilder<LuaHelper>& type);

    /// One of the game's own classes by its name; null for any other.
    static const Type* GetType(std::string_view classname);
    static void SendMessageCommand(std::string message, Value body);

    /// These two are of classes that this header cannot name: use `Facade::GetManager` from host code.
    static Component* GetPanelManager();
    static Component* GetNetManager();
    /// These are the components on "GameManager", not the singletons of the same types.
    static ResourceManager* GetResManager();
    static LevelLoadManager* GetLevelLoadManager();
    static MusicManager* GetMusicManager();

    /// Both hand the data to the function, if there is one, and log its length.
    static void OnCallLuaFunc(ByteSpan data, const Function& func);
    static void OnJsonCallFunc(const std::string& data, const Function& func);
};

}  // namespace noxa
