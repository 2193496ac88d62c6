#pragma once

#include <functional>
#include <memory>

#include "platform/chat/chat_listener.h"

namespace noxa {

/// The chat service in its local form: what the user sends comes back to the user. Scripts call it directly, and hear
/// of each outcome through the listener, at the next poll.
///
/// It has no microphone: a voice says what the setting "ChatSpokenText" does. "ChatFilteredWords" lists the words to
/// mask, separated by ";".
class ChatService {
public:
    static void Describe(TypeBuilder<ChatService>& type);
    static ChatService& Get();

    ChatService();

    /// It hears every kind of notification, and is kept until another replaces it.
    void SetListener(std::shared_ptr<ChatListener> listener) { m_Listener = std::move(listener); }

    static void Login(std::string userId);
    static void Logout();
    static void JoinChatRoom(std::string roomId);
    static void LeaveChatRoom(std::string roomId);
    /// Both return the request's id, even if it is going to fail.
    static uint64_t SendTextMessage(std::string receiverId, ChatType chatType, std::string content);
    static uint64_t SendAudioMessage(std::string receiverId, ChatType chatType);
    static std::string GetFilterText(std::string text);

private:
    using Notification = std::function<void(ChatListener&)>;

    ChatError Status() const { return m_UserId.empty() ? ChatError::NotLoggedIn : ChatError::Success; }
    uint64_t LoopBack(ChatMessage message);
    void Poll();

    std::shared_ptr<ChatListener> m_Listener;
    std::vector<Notification> m_Queue;
    std::string m_UserId;
    uint64_t m_LastRequestId = uint64_t{1} << 62;  // As wide as a real service's.
    float m_NextPoll;
};

}  // namespace noxa
