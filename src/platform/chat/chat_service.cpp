#include "platform/chat/chat_service.h"

#include "engine/core/log.h"
#include "engine/core/service.h"
#include "engine/core/text.h"
#include "engine/core/time.h"
#include "engine/os/settings.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/application.h"

namespace noxa {

namespace {

constexpr float kFirstPollSeconds = 0.5f;
constexpr float kPollSeconds = 0.05f;
constexpr int kVoiceSeconds = 1;

}  // namespace

void ChatService::Describe(TypeBuilder<ChatService>& type) {
    type.Static("Login", &Login, Scripted)
        .Static("Logout", &Logout, Scripted)
        .Static("JoinChatRoom", &JoinChatRoom, Scripted)
        .Static("LeaveChatRoom", &LeaveChatRoom, Scripted)
        .Static("SendTextMessage", &SendTextMessage, Scripted)
        .Static("SendAudioMessage", &SendAudioMessage, Scripted)
        .Static("GetFilterText", &GetFilterText, Scripted);
}

ChatService& ChatService::Get() {
    return Service<ChatService>();
}

ChatService::ChatService() : m_NextPoll(Time::Unscaled() + kFirstPollSeconds) {
    Application::On(Phase::Input).Connect([this] { Poll(); });
}

void ChatService::Poll() {
    if (Time::Unscaled() < m_NextPoll) return;
    m_NextPoll = Time::Unscaled() + kPollSeconds;
    for (const Notification& notify : std::exchange(m_Queue, {})) {
        if (const auto listener = m_Listener) RunLogged([&] { notify(*listener); });
    }
}

void ChatService::Login(std::string userId) {
    Get().m_UserId = userId;
    Get().m_Queue.push_back([userId, status = Get().Status()](ChatListener& to) { to.OnLogin(status, userId); });
}

void ChatService::Logout() {
    Get().m_UserId.clear();
    Get().m_Queue.push_back(&ChatListener::OnLogout);
}

void ChatService::JoinChatRoom(std::string roomId) {
    Get().m_Queue.push_back([roomId, status = Get().Status()](ChatListener& to) { to.OnJoinRoom(status, roomId); });
}

void ChatService::LeaveChatRoom(std::string roomId) {
    Get().m_Queue.push_back([roomId, status = Get().Status()](ChatListener& to) { to.OnLeaveRoom(status, roomId); });
}

uint64_t ChatService::SendTextMessage(std::string receiverId, ChatType chatType, std::string content) {
    return Get().LoopBack({.chatType = chatType, .receiverId = std::move(receiverId), .content = std::move(content)});
}

uint64_t ChatService::SendAudioMessage(std::string receiverId, ChatType chatType) {
    return Get().LoopBack({.chatType = chatType,
                           .messageType = ChatMessageType::Voice,
                           .receiverId = std::move(receiverId),
                           .content = Settings::Text("ChatSpokenText"),
                           .duration = kVoiceSeconds});
}

uint64_t ChatService::LoopBack(ChatMessage message) {
    message.senderId = m_UserId;
    message.requestId = ++m_LastRequestId;
    message.createTime = static_cast<int>(std::time(nullptr));
    m_Queue.push_back([message, status = Status()](ChatListener& to) {
        if (message.messageType == ChatMessageType::Voice) {
            to.OnSendAudioMessageStatus(message.requestId, status, message.content, "", message.duration,
                                        message.createTime, false, 0, 0);
        }
        if (status == ChatError::Success) to.OnRecvMessage(message);
    });
    return message.requestId;
}

std::string ChatService::GetFilterText(std::string words) {
    for (const std::string& word : text::SplitNonEmpty(Settings::Text("ChatFilteredWords"), ';')) {
        words = text::Replace(words, word, std::string(text::Length(word), '*'));
    }
    return words;
}

}  // namespace noxa
