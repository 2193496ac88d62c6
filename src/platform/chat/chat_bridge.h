#pragma once

#include <memory>

#include "platform/chat/chat_listener.h"

namespace noxa {

class ChatService;

/// Passes the chat service's notifications on to the scripts' `ChatIMManager`. A script makes one and calls `Init`.
/// It listens in all nine roles; what the game has no use for it accepts and drops.
class ChatBridge final : public ChatLoginListener,
                         public ChatMessageListener,
                         public ChatRoomListener,
                         public ChatDownloadListener,
                         public ChatLocationListener,
                         public ChatNoticeListener,
                         public ChatContactListener,
                         public ChatAudioPlayListener,
                         public ChatReconnectListener,
                         public std::enable_shared_from_this<ChatBridge> {
public:
    static void Describe(TypeBuilder<ChatBridge>& type);

    /// Takes the service on the first call, and makes this its listener in every role.
    void Init();

    void OnLogin(ChatError error, ChatText userId) override;
    void OnLogout() override;
    void OnJoinRoom(ChatError error, ChatText roomId) override;
    void OnLeaveRoom(ChatError error, ChatText roomId) override;
    /// What was recognised of a voice is filtered, and a text is not. A custom message is only logged.
    void OnRecvMessage(const ChatMessage& message) override;
    void OnSendAudioMessageStatus(uint64_t requestId, ChatError error, ChatText text, ChatText audioPath, int duration,
                                  int sendTime, bool isForbidRoom, int reason, uint64_t forbidEndTime) override;
    /// Scripts hear only of a voice that has arrived.
    void OnDownload(ChatError error, const ChatMessage& message, ChatText savePath) override;
    void OnPlayCompletion(ChatError error, ChatText path) override;
    /// Only logged.
    void OnGetForbiddenSpeakInfo(ChatError error, const std::vector<ForbiddenSpeakInfo>& list) override;

private:
    // Accepted and ignored.
    void OnKickOff() override {}
    void OnSendMessageStatus(uint64_t, ChatError, int, bool, int, uint64_t) override {}
    void OnStartSendAudioMessage(uint64_t, ChatError, ChatText, ChatText, int) override {}
    void OnStopAudioSpeechStatus(ChatError, uint64_t, ChatText, int) override {}
    void OnGetRecognizeSpeechText(uint64_t, ChatError, ChatText) override {}
    void OnRecordVolume(float) override {}
    void OnQueryHistoryMessage(ChatError, ChatText, int) override {}
    void OnQueryRoomHistoryMessage(ChatError, ChatText, int) override {}
    void OnRecvNewMessage(ChatType, ChatText) override {}
    void OnAccusationResultNotify(int, ChatText, int) override {}
    void OnBlockUser(ChatError, ChatText, bool) override {}
    void OnUnBlockAllUser(ChatError) override {}
    void OnGetBlockUsers(ChatError, const std::vector<std::string>&) override {}
    void OnLeaveAllRooms(ChatError) override {}
    void OnGetRoomMemberCount(ChatError, ChatText, int) override {}
    void OnUserJoinChatRoom(ChatText, ChatText) override {}
    void OnUserLeaveChatRoom(ChatText, ChatText) override {}
    void OnDownloadByUrl(ChatError, ChatText, ChatText) override {}
    void OnUpdateLocation(ChatError, double, double) override {}
    void OnGetNearbyObjects(ChatError, const std::vector<std::string>&) override {}
    void OnGetDistance(ChatError, ChatText, int) override {}
    void OnRecvNotice(uint64_t, ChatText, ChatText) override {}
    void OnCancelNotice(uint64_t, ChatText) override {}
    void OnGetContact(const std::vector<std::string>&) override {}
    void OnGetUserInfo(ChatError, ChatText, ChatText) override {}
    void OnQueryUserStatus(ChatError, ChatText, int) override {}
    void OnGetMicrophoneStatus(int) override {}
    void OnStartReconnect() override {}
    void OnRecvReconnectResult(int) override {}

    ChatService* _imApi = nullptr;  // The process's one service, which outlives every bridge.
};

}  // namespace noxa
