#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/ordered_map.h"
#include "framework/facade/message.h"

namespace noxa {

class ICommand {
public:
    virtual ~ICommand() = default;
    virtual void Execute(const IMessage& message) = 0;
};

/// The base of all commands. A new one is made for each message.
class ControllerCommand : public ICommand {
public:
    void Execute(const IMessage& /*message*/) override {}
};

/// A class of command, as the way to make one: `CommandOf<StartUpCommand>`.
using CommandType = std::unique_ptr<ICommand> (*)();

template <class T>
std::unique_ptr<ICommand> CommandOf() {
    return std::make_unique<T>();
}

using MessageNames = std::vector<std::string>;

class IController {
public:
    virtual ~IController() = default;

    /// Replaces the command that the name has.
    virtual void RegisterCommand(const std::string& messageName, CommandType commandType) = 0;
    /// A view that is an engine object may be destroyed while it is subscribed; any other must unsubscribe first.
    virtual void RegisterViewCommand(IView& view, const MessageNames& commandNames) = 0;
    /// Runs the name's command or, without one, calls its views in the order in which they first subscribed. Their
    /// errors reach the sender, and they may register, remove and send.
    virtual void ExecuteCommand(const IMessage& message) = 0;
    virtual void RemoveCommand(const std::string& messageName) = 0;
    virtual void RemoveViewCommand(IView& view, const MessageNames& commandNames) = 0;
    virtual bool HasCommand(const std::string& messageName) = 0;
};

/// The commands and the subscriptions of the process.
class Controller final : public IController {
public:
    static std::shared_ptr<Controller> Instance();
    /// Forgets the instance; whoever holds it goes on using it.
    static void Clear();

    void RegisterCommand(const std::string& messageName, CommandType commandType) override;
    void RegisterViewCommand(IView& view, const MessageNames& commandNames) override;
    void ExecuteCommand(const IMessage& message) override;
    void RemoveCommand(const std::string& messageName) override;
    void RemoveViewCommand(IView& view, const MessageNames& commandNames) override;
    bool HasCommand(const std::string& messageName) override;

private:
    struct Subscriber {
        IView* view = nullptr;
        ObjectRef object;  // Never set for a view that is no engine object.
    };
    struct Subscription : Subscriber {
        MessageNames names;
    };

    Subscription* FindSubscription(const IView& view);

    std::mutex m_syncRoot;
    TextMap<CommandType> m_commandMap;
    std::vector<Subscription> m_viewCmdMap;
};

}  // namespace noxa
