#pragma once

#include "framework/facade/view.h"

namespace noxa {

/// Remembers the text of the launcher's latest message.
class AppView final : public View {
public:
    void OnMessage(const IMessage& received) override;

    void UpdateMessage(std::string data) { message = std::move(data); }
    void UpdateExtract(std::string data) { message = std::move(data); }
    void UpdateDownload(std::string data) { message = std::move(data); }
    void UpdateProgress(std::string data) { message = std::move(data); }

    std::string message;

private:
    void OnCreate() override;
};

}  // namespace noxa
