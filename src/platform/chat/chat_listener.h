#pragma once

#include "engine/core/bytes.h"

namespace noxa {

template <class T>
class TypeBuilder;

enum class ChatType { PrivateChat = 1, RoomChat = 2 };
enum class ChatMessageType { Text = 1, Custom = 2, Voice = 5 };
enum class ChatError { Success, NotLoggedIn };
void Describe(TypeBuilder<ChatType>& type);

struct ChatMessage {
    static void Describe(TypeBuilder<ChatMessage>& type);

    ChatType chatType = ChatType::PrivateChat;
    ChatMessageType messageType = ChatMessageType::Text;
    std::string senderId;
    std::string receiverId;
    uint64_t requestId = 0;
    int createTime = 0;
    std::string content;      ///< The text, the custom bytes, or what was recognised of the voice.
    std::string customParam;  ///< These two belong to a voice.
    int duration = 0;
};

struct ForbiddenSpeakInfo {
    static void Describe(TypeBuilder<ForbiddenSpeakInfo>& type);

    std::string channelId;
    bool isForbidRoom = false;
    int reason = 0;
    uint64_t endTime = 0;
};

/// The notifications of the chat service that the game uses. They come on the main thread.
class ChatListener {
public:
    using Text = const std::string&;

    virtual void OnLogin(ChatError error, Text userId) = 0;
    virtual void OnLogout() = 0;
    virtual void OnJoinRoom(ChatError error, Text roomId) = 0;
    virtual void OnLeaveRoom(ChatError error, Text roomId) = 0;
    virtual void OnRecvMessage(const ChatMessage& message) = 0;
    virtual void OnSendAudioMessageStatus(uint64_t requestId, ChatError error, Text text, Text audioPath, int duration,
                                          int sendTime, bool isForbidRoom, int reason, uint64_t forbidEndTime) = 0;
    virtual void OnDownload(ChatError error, const ChatMessage& message, Text savePath) = 0;
    virtual void OnPlayCompletion(ChatError error, Text path) = 0;
    virtual void OnGetForbiddenSpeakInfo(ChatError error, const std::vector<ForbiddenSpeakInfo>& list) = 0;

protected:
    ~ChatListener() = default;
};

}  // namespace noxa
