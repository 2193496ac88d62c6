#pragma once

#include <optional>
#include <string>

#include "engine/reflect/value.h"

namespace noxa {

/// What the facade hands to a command or a view. It is only good for the call: the next send reuses it.
class IMessage {
public:
    static void Describe(TypeBuilder<IMessage>& type);

    virtual ~IMessage() = default;

    virtual std::string ToString() const = 0;
    virtual const std::string& Name() const = 0;
    virtual const Value& Body() const = 0;
    virtual void SetBody(Value body) = 0;
    virtual const std::optional<std::string>& GetType() const = 0;
    virtual void SetType(std::optional<std::string> type) = 0;
};

class Message : public IMessage {
public:
    static void Describe(TypeBuilder<Message>& type);

    explicit Message(std::string name, Value body = {}, std::optional<std::string> type = {})
        : m_name(std::move(name)), m_body(std::move(body)), m_type(std::move(type)) {}

    std::string ToString() const override;
    const std::string& Name() const override { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const Value& Body() const override { return m_body; }
    void SetBody(Value body) override { m_body = std::move(body); }
    const std::optional<std::string>& GetType() const override { return m_type; }
    void SetType(std::optional<std::string> type) override { m_type = std::move(type); }

private:
    std::string m_name;
    Value m_body;
    std::optional<std::string> m_type;
};

/// Hears the messages that it has subscribed to, unless their names have a command.
class IView {
public:
    virtual void OnMessage(const IMessage& message) = 0;

protected:
    ~IView() = default;
};

/// The body of "ShowMessageBox".
struct MessageBoxInfo {
    std::string title;
    std::string message;
    int type = 0;
};

}  // namespace noxa
