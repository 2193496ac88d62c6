/*
 * Turns the chat service's notifications into calls by name on the scripts' `ChatIMManager`, and
 * offers scripts a few calls in the other direction. A script makes a bridge with `New` and then
 * calls `Init`, which puts it in the service's listener slots; from then on the service calls the
 * `On...` methods. Some of these pass their arguments on in another order than they got them, so
 * the scripts' parameter lists must follow the `Tell` calls here and not the listener interfaces.
 */
#include "platform/chat/chat_bridge.h"

#include "engine/reflect/type_builder.h"
#include "framework/util/util.h"
#include "platform/chat/chat_service.h"

namespace noxa {

namespace {

// The function is looked up by its name at run time, so a renamed script function is not noticed
// when this compiles.
template <class... Args>
void Tell(std::string_view function, const Args&... args) {
    Util::CallMethod("ChatIMManager", function, args...);
}

std::string NameOf(ChatError error) {
    switch (error) {
        case ChatError::Success: return "Success";
        case ChatError::NotLoggedIn: return "NotLoggedIn";
        case ChatError::NotFound: return "NotFound";
    }
    // Reached by a code outside the three named above, which an enum can still hold.
    return ToText(error);
}

}  // namespace

void ChatBridge::Describe(TypeBuilder<ChatBridge>& type) {
    using Self = ChatBridge;
    // The bridge has to be owned by a `shared_ptr` before `Init` runs, as `shared_from_this`
    // throws on an object without such an owner.
    type.Static(
            "New", [] { return std::make_shared<Self>(); }, Scripted)
        .Method("Init", &Self::Init, Scripted)
        .Method(
            "SendAudioMessage",
            [](Self&, std::string receiver, ChatType kind) {
                // A static call that doesn't use the bridge, so it does not depend on `Init`.
                return ChatService::SendAudioMessage(std::move(receiver), kind);
            },
            Scripted)
        .Method(
            "GetFilterText", [](Self&, std::string text) { return ChatService::GetFilterText(std::move(text)); },
            Scripted)
        .Method("OnLogin", &Self::OnLogin, Scripted)
        .Method("OnLogout", &Self::OnLogout, Scripted)
        .Method("OnJoinRoom", &Self::OnJoinRoom, Scripted)
        .Method("OnLeaveRoom", &Self::OnLeaveRoom, Scripted)
        .Method("OnRecvMessage", &Self::OnRecvMessage, Scripted)
        .Method("OnSendAudioMessageStatus", &Self::OnSendAudioMessageStatus, Scripted)
        .Method("OnDownload", &Self::OnDownload, Scripted)
        .Method("OnPlayCompletion", &Self::OnPlayCompletion, Scripted)
        .Method("OnGetForbiddenSpeakInfo", &Self::OnGetForbiddenSpeakInfo, Scripted);
}

void ChatBridge::Init() {
    if (!_imApi) _imApi = &ChatService::Get();
    // Runs on each call, so a later `Init` puts this bridge back if another has taken its place.
    _imApi->SetListeners(shared_from_this());
}

void ChatBridge::OnLogin(ChatError error, ChatText userId) {
    Tell("OnLogin", error, userId);
}

void ChatBridge::OnLogout() {
    Tell("OnLogout");
}

void ChatBridge::OnJoinRoom(ChatError error, ChatText roomId) {
    Tell("OnJoinRoom", error, roomId);
}

void ChatBridge::OnLeaveRoom(ChatError error, ChatText roomId) {
    Tell("OnLeaveRoom", error, roomId);
}

void ChatBridge::OnRecvMessage(const ChatMessage& message) {
    Log::Info(message.chatType == ChatType::PrivateChat ? "私聊消息" : "频道消息");
    Log::Info("消息发送时间：{0}", message.createTime);
    const std::string parties = Format(" 发送者id:{0} 接收者id:{1}", message.senderId, message.receiverId);
    // There is no default: a message of another type leaves only the two log lines above.
    switch (message.messageType) {
        case ChatMessageType::Voice:
            Log::Info("ChatBridge.OnRecvMessage voice 文字识别结果:{0}{1} 语音时长:{2}秒 自定义参数:{3}",
                      message.content, parties, message.duration, message.customParam);
            return Tell("OnReceiveAudioMessage", message.requestId, message.duration,
                        ChatService::GetFilterText(message.content), message.customParam);
        case ChatMessageType::Custom:
            // The content may be any bytes, so it is logged as Base64 and not as text.
            return Log::Info("ChatBridge.OnRecvMessage custom:{0}{1}", ToBase64(AsBytes(message.content)), parties);
        case ChatMessageType::Text:
            Log::Info("ChatBridge.OnRecvMessage text:{0}{1}", message.content, parties);
            return Tell("OnReceiveTextMessage", message.requestId, message.content);
    }
}

void ChatBridge::OnSendAudioMessageStatus(uint64_t requestId, ChatError error, ChatText text, ChatText audioPath,
                                          int duration, int, bool, int, uint64_t) {
    // The path goes before the text and the request's id comes fourth. Send time and the details
    // of a ban are dropped.
    Tell("OnSendAudioMessageStatus", error, audioPath, text, requestId, duration);
}

void ChatBridge::OnDownload(ChatError error, const ChatMessage& message, ChatText savePath) {
    if (error == ChatError::Success && message.messageType == ChatMessageType::Voice) Tell("OnDownload", savePath);
}

void ChatBridge::OnPlayCompletion(ChatError error, ChatText path) {
    Tell("OnPlayCompletion", error, path);
}

void ChatBridge::OnGetForbiddenSpeakInfo(ChatError error, const std::vector<ForbiddenSpeakInfo>& list) {
    // The count is logged first, so an empty list still leaves a line.
    Log::Info("ChatBridge.OnGetForbiddenSpeakInfo:{0},{1}", NameOf(error), list.size());
    for (const ForbiddenSpeakInfo& ban : list)
        Log::Info("jinyan:{0},{1},{2},{3}", ban.channelId, ban.isForbidRoom ? "True" : "False", ban.reason,
                  ban.endTime);
}

}  // namespace noxa
