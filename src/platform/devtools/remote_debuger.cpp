#include "platform/devtools/remote_debuger.h"

#include "engine/core/text.h"
#include "engine/core/threads.h"
#include "engine/core/waits.h"
#include "engine/os/environment.h"
#include "engine/os/files.h"
#include "engine/os/paths.h"
#include "engine/os/settings.h"
#include "engine/os/web/web_request.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "platform/devtools/developer_tools.h"
#include "platform/devtools/sample_json.h"

namespace noxa {

namespace {

constexpr std::string_view CMD_CreateMeeting = "C", CMD_BroadMessage = "B";
constexpr float kDefaultPatienceSeconds = 10;
constexpr int kDefaultWaitingLines = 1000;

struct TheClient {
    Ref<NoxaRemoteDebuger> client;
};

std::string DataFolder() {
    return Environment::Get().DataFolder();
}

/// Throws for a path that leaves the data folder.
std::string Confined(std::string path) {
    if (path.find('\0') != path.npos || !IsInsideFolder(DataFolder(), path))
        throw Error("The path leaves the data folder");
    return path;
}

Json SceneEntry(uint32_t id, const std::string& name, bool activeSelf, bool activeInHierarchy, uint32_t parentId) {
    return Json::MakeObject({{"i", id}, {"n", name}, {"a", activeSelf}, {"ah", activeInHierarchy}, {"p", parentId}});
}

}  // namespace

void NoxaRemoteDebuger::CommandData::Overwrite(const Json& command) {
    const std::pair<const char*, std::string*> texts[] = {
        {"Command", &Command}, {"script", &script}, {"path", &path},         {"url", &url},
        {"lower", &lower},     {"myPath", &myPath}, {"fullpath", &fullpath}, {"subcommand", &subcommand}};
    if (!command.IsObject()) throw Error("A command must be a JSON object");
    for (const auto& [key, field] : texts) {
        if (const Json& value = command[key]; !value.IsNull())
            *field = value.IsString() ? value.AsString() : value.Dump();
    }
    if (const Json* number = command.Find("id")) id = static_cast<uint32_t>(number->AsInteger());
}

NoxaRemoteDebuger& NoxaRemoteDebuger::Instance() {
    Ref<NoxaRemoteDebuger>& client = Service<TheClient>().client;
    if (!client) client = SceneObject::Create("remoteDebug").AddComponent<NoxaRemoteDebuger>();
    return *client;
}

std::string NoxaRemoteDebuger::RelayHost(bool publicNetwork) {
    return Settings::Text(publicNetwork ? "RemoteDebugPublicHost" : "RemoteDebugHost", "127.0.0.1:9998");
}

void NoxaRemoteDebuger::Start(std::string host, const std::string& websocket, std::string upload, const std::string& id,
                              ScriptRunner scriptRunner) {
    if (!DeveloperToolsAllowed()) {
        return Log::Error("The remote debug link stays closed: this package does not allow developer tools");
    }
    NoxaRemoteDebuger& client = Instance();
    client.CloseWebSocket();
    client.m_WaitingLines.clear();
    client.m_DroppedLines = 0;
    client.m_Host = std::move(host);
    client.m_UploadPath = std::move(upload);
    client.m_ScriptRunner = std::move(scriptRunner);
    const auto seconds = [](const char* setting) {
        return std::chrono::milliseconds(
            static_cast<int64_t>(Settings::Number(setting, kDefaultPatienceSeconds) * 1000));
    };
    client.m_Link = std::make_unique<WebSocketLink>(
        client.m_Host, websocket,
        WebSocketLink::Patience{seconds("RemoteDebugConnectSeconds"), seconds("RemoteDebugHandshakeSeconds")});
    client.m_WaitingLimit = std::max(1, Settings::Integer("RemoteDebugWaitingLines", kDefaultWaitingLines));
    client.m_Link->Send(std::string(CMD_CreateMeeting) + id);
}

void NoxaRemoteDebuger::OnCreate() {
    Owner().KeepAcrossScenes();
    m_LogHook = Log::AddListener([self = Ref(this)](const LogEntry& entry) {
        if (MainThread::IsCurrent()) return self->OnLogMessageReceived(entry);
        MainThread::Post([self, entry] {
            if (self) self->OnLogMessageReceived(entry);
        });
    });
}

void NoxaRemoteDebuger::OnDestroy() {
    Log::RemoveListener(m_LogHook);
    CloseWebSocket();
}

void NoxaRemoteDebuger::OnLogMessageReceived(const LogEntry& entry) {
    static constexpr std::array kTypeNames{"Error", "Assert", "Warning", "Log", "Exception"};
    if (!m_Link) return;
    std::string line = Format("{0} {1} {2} {3}", ++m_MsgSerial, kTypeNames.at(static_cast<size_t>(entry.type)),
                              entry.message, entry.type == LogType::Exception ? entry.stack : "");
    if (m_Link->State() != WebSocketState::Connecting) {
        SendWaitingLines();
        return Reply("log", {{"log", std::move(line)}});
    }
    // A link that takes long to open must not hold on to every line meanwhile.
    m_WaitingLines.push_back(std::move(line));
    if (std::ssize(m_WaitingLines) > m_WaitingLimit) {
        m_WaitingLines.pop_front();
        ++m_DroppedLines;
    }
}

void NoxaRemoteDebuger::SendWaitingLines() {
    if (m_DroppedLines > 0) {
        const std::string notice = Format("The remote debug link dropped the {0} oldest log lines while it connected",
                                          std::exchange(m_DroppedLines, 0));
        Reply("log", {{"log", Format("{0} Warning {1} ", ++m_MsgSerial, notice)}});
    }
    for (std::string& line : std::exchange(m_WaitingLines, {})) Reply("log", {{"log", std::move(line)}});
}

void NoxaRemoteDebuger::Reply(const char* command, Json::Members fields) {
    fields.emplace(fields.begin(), "Command", command);
    if (m_Link) m_Link->Send(std::string(CMD_BroadMessage) + ToSampleJson(Json::MakeObject(std::move(fields))));
}

void NoxaRemoteDebuger::Update() {
    if (!m_WaitingLines.empty() || m_DroppedLines > 0) {
        if (GetWebSocketState() == WebSocketState::Open) SendWaitingLines();
        if (GetWebSocketState() > WebSocketState::Open) {
            m_WaitingLines.clear();  // Nothing is sent until the next start.
            m_DroppedLines = 0;
        }
    }
    if (const auto message = m_Link ? m_Link->Receive() : std::nullopt) OnMessage(*message);
}

void NoxaRemoteDebuger::OnMessage(std::string_view message) {
    if (!message.starts_with(CMD_BroadMessage)) return;
    try {
        m_Command.Overwrite(Json::Parse(message.substr(1)));
        RunCommand();
    } catch (const std::exception&) {
        // The protocol has no word for a failure: the command just gets no reply.
    }
}

void NoxaRemoteDebuger::RunCommand() {
    const std::string& name = m_Command.Command;
    if (name == "echo") {
        Reply("echo");
    } else if (name == "dostring") {
        const ScriptRunner run = m_ScriptRunner;  // The script may start the link anew.
        Reply("scriptreturn", {{"result", run && !m_Command.script.empty() ? run(m_Command.script) : ""}});
    } else if (name == "CreateDir") {
        std::filesystem::create_directories(Confined(DataFolder() + m_Command.fullpath));
        Reply("PutFileDone");
    } else if (name == "QueryDirctory") {
        QueryDirectory();
    } else if (name == "PutFile") {
        PutFile();
    } else if (name == "openfile") {
        StartRoutine(Upload(Confined(DataFolder() + "/" + m_Command.path)));
    } else if (name == "QueryScene") {
        StartRoutine(DumpScenes());
    } else if (name == "OperGameObject") {
        OperateOnObject();
    }
}

void NoxaRemoteDebuger::QueryDirectory() {
    const std::string path = m_Command.path.starts_with('/') ? m_Command.path : "/" + m_Command.path;
    const std::string folder = Confined(DataFolder() + path);
    std::filesystem::create_directories(folder);
    Json entries = Json::MakeArray();
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().lexically_normal().lexically_relative(DataFolder()).generic_string();
        entries.Add(Json::MakeObject({{"name", name}, {"dir", entry.is_directory() ? "1" : "0"}}));
    }
    Reply("RspFileList", {{"currReq", path}, {"info", entries}});
}

void NoxaRemoteDebuger::PutFile() {
    const std::string source = text::Replace(m_Command.myPath, "\\", "/");
    const size_t slash = source.rfind('/');
    // Any other start of the address could name another machine.
    if (slash == source.npos || slash == 0 || !m_Command.url.starts_with('/')) return;
    const std::string name = source.substr(slash + 1);
    const std::string file =
        DataFolder() + m_Command.path + "/" + (m_Command.lower == "1" ? text::ToLower(name) : name);
    StartRoutine(Download("http://" + m_Host + m_Command.url, Confined(file)));
}

Routine NoxaRemoteDebuger::Download(std::string url, std::string file) {
    WebRequest request = WebRequest::Get(url);
    request.SaveTo(file);
    co_await request.Send();
    if (!request.Succeeded()) Log::Error("PutFile could not fetch {0}: {1}", url, request.ErrorMessage());
    Reply("PutFileDone");
}

Routine NoxaRemoteDebuger::Upload(std::string file) {
    if (!FileExists(file)) co_return;
    WebForm form;
    form.AddFile("file", ReadFile(file), std::filesystem::path(file).filename().string(), "bin");
    WebRequest request = WebRequest::Post("http://" + m_Host + m_UploadPath, form);
    co_await request.Send();
    if (request.Succeeded()) Reply("openfilereturn", {{"url", request.Text()}});
}

void NoxaRemoteDebuger::OperateOnObject() {
    const auto found = m_LastQuerySceneResult.find(m_Command.id);
    if (found == m_LastQuerySceneResult.end() || !found->second) return;
    const std::string& operation = m_Command.subcommand;
    if (operation == "del") found->second->Destroy();
    if (operation == "active" || operation == "inactive") found->second->SetActive(operation == "active");
    StartRoutine(DumpScenes());
}

Routine NoxaRemoteDebuger::DumpScenes() {
    co_await RealSeconds(0.1f);  // What was just deleted is gone by then.
    m_LastQuerySceneResult.clear();
    auto scenes = Scenes::Loaded();
    scenes.push_back(Scenes::Kept());

    Json entries = Json::MakeArray();
    for (uint32_t number = 1; number <= scenes.size(); ++number) {
        entries.Add(SceneEntry(number, scenes[number - 1]->Name(), true, true, 0));
        for (SceneObject* root : scenes[number - 1]->Roots()) DumpObject(*root, number, entries);
    }
    Reply("OnQueryScene", {{"array", entries}});
}

void NoxaRemoteDebuger::DumpObject(SceneObject& object, uint32_t parentId, Json& entries) {
    if (object.hidden) return;
    const auto id = static_cast<uint32_t>(object.InstanceId());
    m_LastQuerySceneResult[id] = object;
    entries.Add(SceneEntry(id, object.Name(), object.ActiveSelf(), object.ActiveInHierarchy(), parentId));
    for (Transform* child : object.GetTransform().Children()) DumpObject(child->Owner(), id, entries);
}

}  // namespace noxa
