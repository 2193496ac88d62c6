#pragma once

#include <deque>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/scene/component.h"
#include "framework/seams/platform_links.h"
#include "platform/devtools/web_socket_link.h"

namespace noxa {

/// Links the game to a developer's console through a relay server: the console reads the log, runs Lua, moves files in
/// and out of the data folder and inspects the scenes. The link has no login, so it only ever starts on request, and
/// only in a package that allows developer tools.
///
/// Reaching the relay and opening the link each give up after the settings "RemoteDebugConnectSeconds" and
/// "RemoteDebugHandshakeSeconds" (10 unless set). Meanwhile only the newest "RemoteDebugWaitingLines" log lines (1000
/// unless set) wait to be sent, after a line that says how many older ones were dropped.
///
/// A message is a letter and a body: "C" and a room's id opens the link, and "B" and a JSON object goes either way.
class NoxaRemoteDebuger final : public Component {
public:
    using ScriptRunner = IRemoteConsole::ScriptRunner;

    static constexpr const char* kWebSocketPath = "/websocket";
    static constexpr const char* kUploadPath = "/upload";

    /// Made on first use; it outlives scenes.
    static NoxaRemoteDebuger& Instance();
    /// The "host:port" of a relay, from the setting "RemoteDebugPublicHost" or "RemoteDebugHost".
    static std::string RelayHost(bool publicNetwork);

    /// Replaces any earlier link, and returns at once. Where the package does not allow developer tools, it only logs
    /// an error.
    static void Start(std::string host, const std::string& websocket, std::string upload, const std::string& id,
                      ScriptRunner scriptRunner);

    WebSocketState GetWebSocketState() const { return m_Link ? m_Link->State() : WebSocketState::None; }
    void CloseWebSocket() { m_Link.reset(); }
    /// Takes one message as the link hands it over. One that makes no sense is dropped without a reply.
    void OnMessage(std::string_view message);

private:
    /// One record serves all commands, so a field that one leaves out keeps its earlier value.
    struct CommandData {
        void Overwrite(const Json& command);

        std::string Command, script, path, url, lower, myPath, fullpath, subcommand;
        uint32_t id = 0;
    };

    using Component::Start;
    void OnCreate() override;
    void OnDestroy() override;
    void Update() override;

    void OnLogMessageReceived(const LogEntry& entry);
    /// First says how many lines were dropped, if any were.
    void SendWaitingLines();
    void Reply(const char* command, Json::Members fields = {});
    void RunCommand();
    void QueryDirectory();
    void PutFile();
    void OperateOnObject();
    Routine Download(std::string url, std::string file);
    Routine Upload(std::string file);
    Routine DumpScenes();
    void DumpObject(SceneObject& object, uint32_t parentId, Json& entries);

    std::string m_Host;
    std::string m_UploadPath;
    ScriptRunner m_ScriptRunner;
    std::unique_ptr<WebSocketLink> m_Link;
    CommandData m_Command;
    std::unordered_map<uint32_t, Ref<SceneObject>> m_LastQuerySceneResult;
    Log::ListenerId m_LogHook = Log::ListenerId::None;
    int m_MsgSerial = 1;
    std::deque<std::string> m_WaitingLines;  // Log lines from while the link connects, the newest last.
    int m_WaitingLimit = 1;
    int m_DroppedLines = 0;
};

}  // namespace noxa
