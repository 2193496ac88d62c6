#include "framework/facade/message.h"

#include "engine/core/format.h"
#include "engine/reflect/type_builder.h"

namespace noxa {

void IMessage::Describe(TypeBuilder<IMessage>& type) {
    type.Property("Name", &IMessage::Name, Scripted)
        .Property("Body", &IMessage::Body, &IMessage::SetBody, Scripted)
        .Property("Type", &IMessage::GetType, &IMessage::SetType, Scripted)
        .Method("ToString", &IMessage::ToString, Scripted);
}

void Message::Describe(TypeBuilder<Message>& type) {
    type.Constructor<std::string, Value, std::optional<std::string>>();
}

std::string Message::ToString() const {
    return Format("Notification Name: {0}\nBody:{1}\nType:{2}", m_name, m_body.IsNil() ? "null" : m_body.ToString(),
                  m_type.value_or("null"));
}

}  // namespace noxa
