/*
 * Tells the reflection system how scripts see the chat types: which constants and fields exist and
 * under what names. The quoted names are what scripts use, so renaming a C++ member is harmless to
 * them as long as its text stays.
 */
#include "platform/chat/chat_listener.h"

#include "engine/reflect/type_builder.h"

namespace noxa {

// A free function, since an enum can't have a static `Describe` as the structs below do.
void Describe(TypeBuilder<ChatType>& type) {
    type.Constant("PrivateChat", ChatType::PrivateChat).Constant("RoomChat", ChatType::RoomChat);
}

void ChatMessage::Describe(TypeBuilder<ChatMessage>& type) {
    // With the default constructor, a script's new message starts with the initial values given in
    // the struct.
    type.Constructor<>()
        .Field("chatType", &ChatMessage::chatType, Scripted)
        .Field("messageType", &ChatMessage::messageType, Scripted)
        .Field("senderId", &ChatMessage::senderId, Scripted)
        .Field("receiverId", &ChatMessage::receiverId, Scripted)
        .Field("requestId", &ChatMessage::requestId, Scripted)
        .Field("createTime", &ChatMessage::createTime, Scripted)
        .Field("content", &ChatMessage::content, Scripted)
        .Field("customParam", &ChatMessage::customParam, Scripted)
        .Field("duration", &ChatMessage::duration, Scripted);
}

void ForbiddenSpeakInfo::Describe(TypeBuilder<ForbiddenSpeakInfo>& type) {
    type.Constructor<>()
        .Field("channelId", &ForbiddenSpeakInfo::channelId, Scripted)
        .Field("isForbidRoom", &ForbiddenSpeakInfo::isForbidRoom, Scripted)
        .Field("reason", &ForbiddenSpeakInfo::reason, Scripted)
        .Field("endTime", &ForbiddenSpeakInfo::endTime, Scripted);
}

}  // namespace noxa
