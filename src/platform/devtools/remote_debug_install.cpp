#include "platform/devtools/remote_debug_install.h"

#include "engine/scene/scene_object.h"
#include "platform/devtools/developer_tools.h"

namespace noxa {

void NoxaRemoteDebugInstall::Describe(TypeBuilder<NoxaRemoteDebugInstall>& type) {
    using Self = NoxaRemoteDebugInstall;
    type.Field("id", &Self::id, Stored).Field("hostin", &Self::hostin, Stored).Field("hostout", &Self::hostout, Stored);
}

void NoxaRemoteDebugInstall::OnCreate() {
    m_Allowed = DeveloperToolsAllowed();
}

void NoxaRemoteDebugInstall::OnGui(ImmediateGui& gui) {
    if (!m_Allowed) return;
    static constexpr std::array kStateNames{"None",          "Connecting", "Open",   "CloseSent",
                                            "CloseReceived", "Closed",     "Aborted"};
    const WebSocketState state = NoxaRemoteDebuger::Instance().GetWebSocketState();
    gui.BeginArea({30, 30, 400, 300});
    gui.Label(Format("State = {0}", kStateNames[static_cast<size_t>(state)]));
    if (state == WebSocketState::Open) {
        if (gui.Button("Log")) Log::Info("This is a log");
        if (gui.Button("LogException")) Log::Exception(Error("This is a LogException"));
    } else {
        id = gui.TextField(id);
        if (gui.Button("内网")) Link(hostin);
        if (gui.Button("外网")) Link(hostout);
    }
    gui.EndArea();
}

void NoxaRemoteDebugInstall::Link(const std::string& host) const {
    NoxaRemoteDebuger::Start(host, NoxaRemoteDebuger::kWebSocketPath, NoxaRemoteDebuger::kUploadPath, id,
                             [](const std::string& script) { return script; });
}

}  // namespace noxa
