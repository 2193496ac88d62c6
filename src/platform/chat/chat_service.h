#pragma once

#include <functional>
#include <map>

#include "platform/chat/chat_listener.h"

namespace noxa {

/// The chat service in its local form: what the user sends comes back to the user. Scripts call it directly, and hear
/// of each outcome through the listeners, at the next poll: every 0.05 s, from 0.5 s after it was first used.
///
/// It has no microphone: a voice says what the setting "ChatSpokenText" does, and its sound file holds those words.
/// "ChatFilteredWords" lists the words to mask, separated by ";".
class ChatService {
public:
    static void Describe(TypeBuilder<ChatService>& type);
    static ChatService& Get();

    ChatService();

    /// Puts one listener in every slot of a role that it has, replacing what was there.
    template <class Listener>
    void SetListeners(const std::shared_ptr<Listener>& listener) {
        std::apply([&](auto&... slots) { ((SetSlot(slots, listener)), ...); }, m_Listeners);
    }

    static void Login(std::string userId);
    static void Logout();
    static void JoinChatRoom(std::string roomId);
    static void LeaveChatRoom(std::string roomId);
    /// Both return the request's id, even if it is going to fail.
    static uint64_t SendTextMessage(std::string receiverId, ChatType chatType, std::string content);
    static uint64_t SendAudioMessage(std::string receiverId, ChatType chatType);
    static std::string GetFilterText(std::string text);
    /// Saves the sound of a message that came; one that the service does not know fails with `NotFound`.
    static void DownloadFile(uint64_t requestId, std::string savePath);
    /// Finishes at once; a file that is not there fails with `NotFound`.
    static void StartPlayAudio(std::string path);
    /// Answers with the bans that `ForbidSpeak` made.
    static void GetForbiddenSpeakInfo();
    static void ForbidSpeak(std::string channelId, bool isForbidRoom, int reason, uint64_t endTime);
    /// Raises a notification that only a real service would have cause for, by its listener method's name, with plain
    /// arguments; false for a name that is none.
    static bool Simulate(const std::string& notification);

private:
    template <class Role, class Listener>
    static void SetSlot(std::shared_ptr<Role>& slot, const std::shared_ptr<Listener>& listener) {
        if constexpr (std::is_convertible_v<Listener*, Role*>) slot = listener;
    }

    /// Queued for the next poll, for whichever listener holds the slot then.
    template <class Role, class Call>
    void Notify(Call call) {
        m_Queue.push_back([this, call = std::move(call)] {
            if (const auto listener = std::get<std::shared_ptr<Role>>(m_Listeners)) call(*listener);
        });
    }

    ChatError Status() const { return m_UserId.empty() ? ChatError::NotLoggedIn : ChatError::Success; }
    uint64_t LoopBack(ChatMessage message);
    void Poll();

    ChatListeners m_Listeners;
    std::vector<std::function<void()>> m_Queue;
    std::string m_UserId;
    uint64_t m_LastRequestId = uint64_t{1} << 62;  // As wide as a real service's.
    std::map<uint64_t, ChatMessage> m_Received;
    std::vector<ForbiddenSpeakInfo> m_Bans;
    float m_NextPoll;
};

}  // namespace noxa
