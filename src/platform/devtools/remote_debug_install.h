#pragma once

#include "engine/gui/controls/immediate_panel.h"
#include "platform/devtools/remote_debuger.h"

namespace noxa {

/// A small panel that starts the remote debug link and tries it out. Its link runs no scripts: it echoes them. It shows
/// nothing where the package does not allow developer tools.
class NoxaRemoteDebugInstall final : public ImmediatePanel {
public:
    static void Describe(TypeBuilder<NoxaRemoteDebugInstall>& type);

    std::string id = "0";
    std::string hostin = NoxaRemoteDebuger::RelayHost(false);
    std::string hostout = NoxaRemoteDebuger::RelayHost(true);

private:
    void OnCreate() override;
    void OnGui(ImmediateGui& gui) override;
    void Link(const std::string& host) const;

    bool m_Allowed = false;
};

}  // namespace noxa
