/*
 * Plays the part of a chat service inside the process: what the user sends comes back to the user
 * as if received. Each operation works out its result at once and gives `Notify` a closure holding
 * copies of all it will need. `Poll`, hooked to the input phase, later runs the queued closures,
 * so callers have their return value before a listener hears of the result. User, kept messages
 * and bans live in the one instance that `Get` returns, and the static functions all work on it.
 */
#include "platform/chat/chat_service.h"

#include "engine/core/log.h"
#include "engine/core/service.h"
#include "engine/core/text.h"
#include "engine/core/time.h"
#include "engine/os/files.h"
#include "engine/os/settings.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/application.h"

namespace noxa {

namespace {

constexpr float kFirstPollSeconds = 0.5f;
constexpr float kPollSeconds = 0.05f;
constexpr int kVoiceSeconds = 1;
constexpr size_t kMessagesKept = 100;
// Being a constant of the namespace, it can be used in the lambdas of `Simulate` without a
// capture.
constexpr ChatError ok = ChatError::Success;

}  // namespace

void ChatService::Describe(TypeBuilder<ChatService>& type) {
    type.Static("Login", &Login, Scripted)
        .Static("Logout", &Logout, Scripted)
        .Static("JoinChatRoom", &JoinChatRoom, Scripted)
        .Static("LeaveChatRoom", &LeaveChatRoom, Scripted)
        .Static("SendTextMessage", &SendTextMessage, Scripted)
        .Static("SendAudioMessage", &SendAudioMessage, Scripted)
        .Static("GetFilterText", &GetFilterText, Scripted)
        .Static("DownloadFile", &DownloadFile, Scripted)
        .Static("StartPlayAudio", &StartPlayAudio, Scripted)
        .Static("GetForbiddenSpeakInfo", &GetForbiddenSpeakInfo, Scripted)
        .Static("ForbidSpeak", &ForbidSpeak, Scripted)
        .Static("Simulate", &Simulate, Scripted);
}

ChatService& ChatService::Get() {
    return Service<ChatService>();
}

// The connected lambda holds a bare `this`, so the service must live as long as the phase may
// still call it.
ChatService::ChatService() : m_NextPoll(Time::Unscaled() + kFirstPollSeconds) {
    Application::On(Phase::Input).Connect([this] { Poll(); });
}

void ChatService::Poll() {
    if (Time::Unscaled() < m_NextPoll) return;
    // Counted from now and not from the time that was due, so a late frame causes no burst of
    // polls. Due at 10.50 but reached at 10.52, the next poll comes no sooner than 10.57.
    m_NextPoll = Time::Unscaled() + kPollSeconds;
    // The queue is emptied before the first call. What a listener causes to be queued while it is
    // being told goes into the fresh queue and waits for the next poll, and the loop's own list is
    // not disturbed.
    for (const auto& notify : std::exchange(m_Queue, {})) RunLogged(notify);
}

void ChatService::Login(std::string userId) {
    ChatService& self = Get();
    self.m_UserId = userId;
    // The status is taken here, after the id is stored, and not at delivery. A `Logout` before the
    // next poll doesn't change this answer.
    self.Notify<ChatLoginListener>([userId, status = self.Status()](auto& to) { to.OnLogin(status, userId); });
}

void ChatService::Logout() {
    // Only the user is forgotten. Kept messages and bans stay, so a message from before can still
    // be downloaded.
    Get().m_UserId.clear();
    Get().Notify<ChatLoginListener>([](auto& to) { to.OnLogout(); });
}

void ChatService::JoinChatRoom(std::string roomId) {
    // Membership is not recorded, so `LeaveChatRoom` answers the same whether or not the room was
    // joined.
    ChatService& self = Get();
    self.Notify<ChatRoomListener>([roomId, status = self.Status()](auto& to) { to.OnJoinRoom(status, roomId); });
}

void ChatService::LeaveChatRoom(std::string roomId) {
    ChatService& self = Get();
    self.Notify<ChatRoomListener>([roomId, status = self.Status()](auto& to) { to.OnLeaveRoom(status, roomId); });
}

uint64_t ChatService::SendTextMessage(std::string receiverId, ChatType chatType, std::string content) {
    // The type is left at its default, `Text`.
    return Get().LoopBack({.chatType = chatType, .receiverId = std::move(receiverId), .content = std::move(content)});
}

// Nothing is recorded: the "recognised" words come from the setting `ChatSpokenText`, and the
// length is fixed at one second.
uint64_t ChatService::SendAudioMessage(std::string receiverId, ChatType chatType) {
    return Get().LoopBack({.chatType = chatType,
                           .messageType = ChatMessageType::Voice,
                           .receiverId = std::move(receiverId),
                           .content = Settings::Text("ChatSpokenText"),
                           .duration = kVoiceSeconds});
}

// Queues the sender's status first and the received message second, so listeners hear them in that
// order. The id is used up and returned even when the status is a failure; then nothing is kept
// and nothing received.
uint64_t ChatService::LoopBack(ChatMessage message) {
    message.senderId = m_UserId;
    message.requestId = ++m_LastRequestId;
    message.createTime = static_cast<int>(std::time(nullptr));
    const ChatError status = Status();
    if (message.messageType == ChatMessageType::Voice) {
        Notify<ChatMessageListener>([message, status](auto& to) {
            // The path is empty because there is no audio file, and the last three arguments
            // report no ban: `m_Bans` is not consulted when sending.
            to.OnSendAudioMessageStatus(message.requestId, status, message.content, "", message.duration,
                                        message.createTime, false, 0, 0);
        });
    } else {
        Notify<ChatMessageListener>([message, status](auto& to) {
            to.OnSendMessageStatus(message.requestId, status, message.createTime, false, 0, 0);
        });
    }
    if (status != ChatError::Success) return message.requestId;

    // Making room before the insertion keeps the number at 100 or below. Testing for equality is
    // enough, since messages are added here one at a time.
    if (m_Received.size() == kMessagesKept) m_Received.erase(m_Received.begin());
    m_Received[message.requestId] = message;
    Notify<ChatMessageListener>([message](auto& to) { to.OnRecvMessage(message); });
    return message.requestId;
}

std::string ChatService::GetFilterText(std::string words) {
    // Words are replaced one after another in the result so far, by as many asterisks as they are
    // long: with `bad;ugly`, "bad day" becomes "*** day". The order in the setting counts:
    // `ab;abc` turns "abc" into "**c", and the second word then finds nothing. Empty entries are
    // skipped.
    for (const std::string& word : text::SplitNonEmpty(Settings::Text("ChatFilteredWords"), ';')) {
        words = text::Replace(words, word, std::string(text::Length(word), '*'));
    }
    return words;
}

void ChatService::DownloadFile(uint64_t requestId, std::string savePath) {
    ChatService& self = Get();
    const auto found = self.m_Received.find(requestId);
    ChatMessage message;
    // Stands for an id that was never kept or has since been pushed out; a failed write below gets
    // the same code. Being logged in is not required.
    ChatError status = ChatError::NotFound;
    if (found != self.m_Received.end()) {
        message = found->second;
        // What lands in the file is the message's content, so for a voice it is the recognised
        // text. The write runs before this function returns; only the notification waits.
        status = RunLogged([&] { WriteFileAtomically(savePath, message.content); }) ? ChatError::Success
                                                                                    : ChatError::NotFound;
    }
    self.Notify<ChatDownloadListener>([=](auto& to) { to.OnDownload(status, message, savePath); });
}

void ChatService::StartPlayAudio(std::string path) {
    // Existence of the file alone decides the answer, which is queued straight away and not after
    // a playing time.
    const ChatError status = FileExists(path) ? ChatError::Success : ChatError::NotFound;
    Get().Notify<ChatAudioPlayListener>([=](auto& to) { to.OnPlayCompletion(status, path); });
}

void ChatService::GetForbiddenSpeakInfo() {
    ChatService& self = Get();
    self.Notify<ChatMessageListener>(
        [bans = self.m_Bans, status = self.Status()](auto& to) { to.OnGetForbiddenSpeakInfo(status, bans); });
}

void ChatService::ForbidSpeak(std::string channelId, bool isForbidRoom, int reason, uint64_t endTime) {
    // Adds without looking for an earlier entry: two calls for one channel give two entries in the
    // list.
    Get().m_Bans.push_back({std::move(channelId), isForbidRoom, reason, endTime});
}

// Covers the notifications that the operations above don't cause, with fixed sample values. The
// name must match exactly; an unknown one queues nothing and returns false, while true means
// queued and not yet delivered.
bool ChatService::Simulate(const std::string& notification) {
    ChatService& self = Get();
    const std::string& user = self.m_UserId;
    // The outer lambdas may capture by reference because the chosen one runs before this function
    // returns. The inner ones outlive it, so they take `user` by value, which copies the string
    // behind the reference.
    const std::map<std::string_view, std::function<void()>> notifications{
        {"OnKickOff", [&] { self.Notify<ChatLoginListener>([](auto& to) { to.OnKickOff(); }); }},
        {"OnStartSendAudioMessage",
         [&] { self.Notify<ChatMessageListener>([](auto& to) { to.OnStartSendAudioMessage(1, ok, "", "", 0); }); }},
        {"OnStopAudioSpeechStatus",
         [&] { self.Notify<ChatMessageListener>([](auto& to) { to.OnStopAudioSpeechStatus(ok, 1, "", 0); }); }},
        {"OnGetRecognizeSpeechText",
         [&] { self.Notify<ChatMessageListener>([](auto& to) { to.OnGetRecognizeSpeechText(1, ok, ""); }); }},
        {"OnRecordVolume", [&] { self.Notify<ChatMessageListener>([](auto& to) { to.OnRecordVolume(0.5f); }); }},
        {"OnQueryHistoryMessage",
         [&] { self.Notify<ChatMessageListener>([user](auto& to) { to.OnQueryHistoryMessage(ok, user, 0); }); }},
        {"OnQueryRoomHistoryMessage",
         [&] { self.Notify<ChatMessageListener>([](auto& to) { to.OnQueryRoomHistoryMessage(ok, "", 0); }); }},
        {"OnRecvNewMessage",
         [&] {
             self.Notify<ChatMessageListener>([user](auto& to) { to.OnRecvNewMessage(ChatType::PrivateChat, user); });
         }},
        {"OnAccusationResultNotify",
         [&] { self.Notify<ChatMessageListener>([user](auto& to) { to.OnAccusationResultNotify(0, user, 0); }); }},
        {"OnBlockUser",
         [&] { self.Notify<ChatMessageListener>([user](auto& to) { to.OnBlockUser(ok, user, true); }); }},
        {"OnUnBlockAllUser", [&] { self.Notify<ChatMessageListener>([](auto& to) { to.OnUnBlockAllUser(ok); }); }},
        {"OnGetBlockUsers", [&] { self.Notify<ChatMessageListener>([](auto& to) { to.OnGetBlockUsers(ok, {}); }); }},
        {"OnLeaveAllRooms", [&] { self.Notify<ChatRoomListener>([](auto& to) { to.OnLeaveAllRooms(ok); }); }},
        {"OnGetRoomMemberCount",
         [&] { self.Notify<ChatRoomListener>([](auto& to) { to.OnGetRoomMemberCount(ok, "", 1); }); }},
        {"OnUserJoinChatRoom",
         [&] { self.Notify<ChatRoomListener>([user](auto& to) { to.OnUserJoinChatRoom("", user); }); }},
        {"OnUserLeaveChatRoom",
         [&] { self.Notify<ChatRoomListener>([user](auto& to) { to.OnUserLeaveChatRoom("", user); }); }},
        {"OnDownloadByUrl",
         [&] { self.Notify<ChatDownloadListener>([](auto& to) { to.OnDownloadByUrl(ok, "", ""); }); }},
        {"OnUpdateLocation",
         [&] { self.Notify<ChatLocationListener>([](auto& to) { to.OnUpdateLocation(ok, 0, 0); }); }},
        {"OnGetNearbyObjects",
         [&] { self.Notify<ChatLocationListener>([](auto& to) { to.OnGetNearbyObjects(ok, {}); }); }},
        {"OnGetDistance",
         [&] { self.Notify<ChatLocationListener>([user](auto& to) { to.OnGetDistance(ok, user, 0); }); }},
        {"OnRecvNotice", [&] { self.Notify<ChatNoticeListener>([](auto& to) { to.OnRecvNotice(1, "", ""); }); }},
        {"OnCancelNotice", [&] { self.Notify<ChatNoticeListener>([](auto& to) { to.OnCancelNotice(1, ""); }); }},
        {"OnGetContact", [&] { self.Notify<ChatContactListener>([](auto& to) { to.OnGetContact({}); }); }},
        {"OnGetUserInfo",
         [&] { self.Notify<ChatContactListener>([user](auto& to) { to.OnGetUserInfo(ok, user, "{}"); }); }},
        {"OnQueryUserStatus",
         [&] { self.Notify<ChatContactListener>([user](auto& to) { to.OnQueryUserStatus(ok, user, 0); }); }},
        {"OnGetMicrophoneStatus",
         [&] { self.Notify<ChatAudioPlayListener>([](auto& to) { to.OnGetMicrophoneStatus(0); }); }},
        {"OnStartReconnect", [&] { self.Notify<ChatReconnectListener>([](auto& to) { to.OnStartReconnect(); }); }},
        {"OnRecvReconnectResult",
         [&] { self.Notify<ChatReconnectListener>([](auto& to) { to.OnRecvReconnectResult(0); }); }},
    };
    const auto found = notifications.find(notification);
    if (found == notifications.end()) return false;
    found->second();
    return true;
}

}  // namespace noxa
