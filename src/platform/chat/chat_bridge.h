#pragma once

#include <memory>

#include "platform/chat/chat_listener.h"

namespace noxa {

/// Passes the chat service's notifications on to the scripts' `ChatIMManager`. A script makes one and calls `Init`.
class ChatBridge final : public ChatListener, public std::enable_shared_from_this<ChatBridge> {
public:
    static void Describe(TypeBuilder<ChatBridge>& type);

    /// Makes it the service's listener.
    void Init();

    void OnLogin(ChatError error, Text userId) override;
    void OnLogout() override;
    void OnJoinRoom(ChatError error, Text roomId) override;
    void OnLeaveRoom(ChatError error, Text roomId) override;
    /// What was recognised of a voice is filtered, and a text is not. A custom message is only logged.
    void OnRecvMessage(const ChatMessage& message) override;
    void OnSendAudioMessageStatus(uint64_t requestId, ChatError error, Text text, Text audioPath, int duration,
                                  int sendTime, bool isForbidRoom, int reason, uint64_t forbidEndTime) override;
    /// Scripts hear only of a voice that has arrived.
    void OnDownload(ChatError error, const ChatMessage& message, Text savePath) override;
    void OnPlayCompletion(ChatError error, Text path) override;
    /// Only logged.
    void OnGetForbiddenSpeakInfo(ChatError error, const std::vector<ForbiddenSpeakInfo>& list) override;
};

}  // namespace noxa
