#pragma once

namespace noxa {

/// The names of the facade's messages.
struct NotiConst {
    static constexpr const char* START_UP = "StartUp";
    static constexpr const char* DISPATCH_MESSAGE = "DispatchMessage";
    static constexpr const char* LAUNCH_SHOW_PANEL = "ShowLaunchPanel";
    static constexpr const char* LAUNCH_SHOW_MESSAGE = "ShowMessage";
    static constexpr const char* LAUNCH_SHOW_PROGRESS = "ShowProgress";
    static constexpr const char* LAUNCH_CHANGE_PROGRESS = "ChangeProgress";
    static constexpr const char* LAUNCH_SHOW_MESSAGEBOX = "ShowMessageBox";
    static constexpr const char* UPDATE_MESSAGE = "UpdateMessage";
    static constexpr const char* UPDATE_EXTRACT = "UpdateExtract";
    static constexpr const char* UPDATE_DOWNLOAD = "UpdateDownload";
};

/// The names under which managers are registered with the facade.
struct ManagerName {
    static constexpr const char* Lua = "LuaScriptMgr";
    static constexpr const char* Game = "GameManager";
    static constexpr const char* Timer = "TimeManager";
    static constexpr const char* Music = "MusicManager";
    static constexpr const char* Panel = "PanelManager";
    static constexpr const char* Network = "NetworkManager";
    static constexpr const char* Resource = "ResourceManager";
    static constexpr const char* Thread = "ThreadManager";
    static constexpr const char* LevelLoadManager = "LevelLoadManager";
    static constexpr const char* VoiceChatManager = "VoiceChatManager";
};

}  // namespace noxa
