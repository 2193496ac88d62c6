/*
 * Defines the vocabulary between the chat service and those who listen to it: the message and ban
 * records, the result codes, and one abstract interface for each kind of notification. The service
 * calls the interfaces and a listener implements them, so neither side needs the other's full
 * type. Results come back through these calls, with a `ChatError` where the operation can fail,
 * and the references passed are meant for the length of the call.
 */
#pragma once

#include <memory>
#include <tuple>

#include "engine/core/bytes.h"

namespace noxa {

// Declared only, which is enough for the `Describe` signatures and spares those who include this
// header the reflection code.
template <class T>
class TypeBuilder;

enum class ChatType { PrivateChat = 1, RoomChat = 2 };
// The numbers are fixed and have a gap between 2 and 5, so don't use them as indices or count
// through them.
enum class ChatMessageType { Text = 1, Custom = 2, Voice = 5 };
/// The service's own codes, which reach the scripts unchanged.
enum class ChatError { Success = 0, NotLoggedIn = 1, NotFound = 2 };
void Describe(TypeBuilder<ChatType>& type);

// An aggregate that `ChatService` fills with designated initialisers. C++ wants those in the order
// of declaration, so moving a field here can stop that code from compiling.
struct ChatMessage {
    static void Describe(TypeBuilder<ChatMessage>& type);

    ChatType chatType = ChatType::PrivateChat;
    ChatMessageType messageType = ChatMessageType::Text;
    std::string senderId;
    std::string receiverId;
    // `ChatService` sets this when it sends. `DownloadFile` later finds the message by it.
    uint64_t requestId = 0;
    // Whole seconds since the Unix epoch, from `std::time`.
    int createTime = 0;
    std::string content;      ///< The text, the custom bytes, or what was recognised of the voice.
    std::string customParam;  ///< These two belong to a voice.
    int duration = 0;
};

// `ChatService::ForbidSpeak` fills this by position, so the order of the fields is part of its
// meaning.
struct ForbiddenSpeakInfo {
    static void Describe(TypeBuilder<ForbiddenSpeakInfo>& type);

    std::string channelId;
    bool isForbidRoom = false;
    int reason = 0;
    uint64_t endTime = 0;
};

// The nine roles in which the chat service tells of what happened, each in a slot of its own. Every notification
// comes on the main thread.
//
// A listener takes all the notifications of its role; those that the game has no use for are there to be ignored.

using ChatText = const std::string&;

class ChatLoginListener {
public:
    virtual void OnLogin(ChatError error, ChatText userId) = 0;
    virtual void OnLogout() = 0;
    virtual void OnKickOff() = 0;

protected:
    // Protected and not virtual: nobody can delete a listener through a role's pointer. A
    // `shared_ptr` made from the concrete type still destroys it properly, because it remembers
    // how it was created.
    ~ChatLoginListener() = default;
};

class ChatMessageListener {
public:
    // `ChatService` passes a message held by the queued call, which is gone after delivery; a
    // listener that needs it later must copy it.
    virtual void OnRecvMessage(const ChatMessage& message) = 0;
    // Answers the sending of a text; a voice is answered by `OnSendAudioMessageStatus` instead.
    virtual void OnSendMessageStatus(uint64_t requestId, ChatError error, int sendTime, bool isForbidRoom, int reason,
                                     uint64_t forbidEndTime) = 0;
    virtual void OnStartSendAudioMessage(uint64_t requestId, ChatError error, ChatText text, ChatText audioPath,
                                         int duration) = 0;
    virtual void OnSendAudioMessageStatus(uint64_t requestId, ChatError error, ChatText text, ChatText audioPath,
                                          int duration, int sendTime, bool isForbidRoom, int reason,
                                          uint64_t forbidEndTime) = 0;
    virtual void OnStopAudioSpeechStatus(ChatError error, uint64_t requestId, ChatText localPath, int duration) = 0;
    virtual void OnGetRecognizeSpeechText(uint64_t requestId, ChatError error, ChatText text) = 0;
    virtual void OnRecordVolume(float volume) = 0;
    virtual void OnQueryHistoryMessage(ChatError error, ChatText targetId, int remaining) = 0;
    virtual void OnQueryRoomHistoryMessage(ChatError error, ChatText roomId, int remaining) = 0;
    virtual void OnRecvNewMessage(ChatType chatType, ChatText targetId) = 0;
    virtual void OnAccusationResultNotify(int result, ChatText userId, int accusationTime) = 0;
    // The list can be empty, and `ChatService` sends it along even when `error` is not `Success`.
    virtual void OnGetForbiddenSpeakInfo(ChatError error, const std::vector<ForbiddenSpeakInfo>& list) = 0;
    virtual void OnBlockUser(ChatError error, ChatText userId, bool block) = 0;
    virtual void OnUnBlockAllUser(ChatError error) = 0;
    virtual void OnGetBlockUsers(ChatError error, const std::vector<std::string>& users) = 0;

protected:
    ~ChatMessageListener() = default;
};

class ChatRoomListener {
public:
    virtual void OnJoinRoom(ChatError error, ChatText roomId) = 0;
    virtual void OnLeaveRoom(ChatError error, ChatText roomId) = 0;
    virtual void OnLeaveAllRooms(ChatError error) = 0;
    virtual void OnGetRoomMemberCount(ChatError error, ChatText roomId, int count) = 0;
    virtual void OnUserJoinChatRoom(ChatText roomId, ChatText userId) = 0;
    virtual void OnUserLeaveChatRoom(ChatText roomId, ChatText userId) = 0;

protected:
    ~ChatRoomListener() = default;
};

class ChatDownloadListener {
public:
    // For an id that `ChatService` doesn't know, `message` is a default one, which reads as a
    // `Text` with request id 0. Look at `error` before trusting its fields.
    virtual void OnDownload(ChatError error, const ChatMessage& message, ChatText savePath) = 0;
    virtual void OnDownloadByUrl(ChatError error, ChatText fromUrl, ChatText savePath) = 0;

protected:
    ~ChatDownloadListener() = default;
};

class ChatLocationListener {
public:
    // Longitude comes first, contrary to the common order of latitude and longitude; both are
    // doubles, so the compiler won't notice a swap.
    virtual void OnUpdateLocation(ChatError error, double longitude, double latitude) = 0;
    virtual void OnGetNearbyObjects(ChatError error, const std::vector<std::string>& userIds) = 0;
    virtual void OnGetDistance(ChatError error, ChatText userId, int metres) = 0;

protected:
    ~ChatLocationListener() = default;
};

class ChatNoticeListener {
public:
    virtual void OnRecvNotice(uint64_t noticeId, ChatText channelId, ChatText content) = 0;
    virtual void OnCancelNotice(uint64_t noticeId, ChatText channelId) = 0;

protected:
    ~ChatNoticeListener() = default;
};

class ChatContactListener {
public:
    virtual void OnGetContact(const std::vector<std::string>& contacts) = 0;
    virtual void OnGetUserInfo(ChatError error, ChatText userId, ChatText info) = 0;
    virtual void OnQueryUserStatus(ChatError error, ChatText userId, int status) = 0;

protected:
    ~ChatContactListener() = default;
};

class ChatAudioPlayListener {
public:
    // Also the way a playback that could not start is reported, with `error` set.
    virtual void OnPlayCompletion(ChatError error, ChatText path) = 0;
    virtual void OnGetMicrophoneStatus(int status) = 0;

protected:
    ~ChatAudioPlayListener() = default;
};

class ChatReconnectListener {
public:
    virtual void OnStartReconnect() = 0;
    virtual void OnRecvReconnectResult(int result) = 0;

protected:
    ~ChatReconnectListener() = default;
};

/// The service's nine slots, each empty or holding the listener of its role.
using ChatListeners = std::tuple<std::shared_ptr<ChatLoginListener>, std::shared_ptr<ChatMessageListener>,
                                 std::shared_ptr<ChatRoomListener>, std::shared_ptr<ChatDownloadListener>,
                                 std::shared_ptr<ChatLocationListener>, std::shared_ptr<ChatNoticeListener>,
                                 std::shared_ptr<ChatContactListener>, std::shared_ptr<ChatAudioPlayListener>,
                                 std::shared_ptr<ChatReconnectListener>>;

}  // namespace noxa
