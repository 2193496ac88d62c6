#include "framework/facade/controller.h"

#include "engine/core/pool.h"
#include "engine/core/service.h"

namespace noxa {
namespace {

struct KnownController {
    std::mutex mutex;
    std::shared_ptr<Controller> instance;
};

bool Holds(const MessageNames& names, const std::string& name) {
    return std::ranges::find(names, name) != names.end();
}

}  // namespace

std::shared_ptr<Controller> Controller::Instance() {
    auto& known = Service<KnownController>();
    const std::scoped_lock lock(known.mutex);
    if (!known.instance) known.instance = std::make_shared<Controller>();
    return known.instance;
}

void Controller::Clear() {
    auto& known = Service<KnownController>();
    const std::scoped_lock lock(known.mutex);
    known.instance.reset();
}

void Controller::RegisterCommand(const std::string& messageName, CommandType commandType) {
    const std::scoped_lock lock(m_syncRoot);
    m_commandMap[messageName] = commandType;
}

void Controller::RemoveCommand(const std::string& messageName) {
    const std::scoped_lock lock(m_syncRoot);
    m_commandMap.erase(messageName);
}

bool Controller::HasCommand(const std::string& messageName) {
    const std::scoped_lock lock(m_syncRoot);
    return m_commandMap.contains(messageName);
}

void Controller::RegisterViewCommand(IView& view, const MessageNames& commandNames) {
    const std::scoped_lock lock(m_syncRoot);
    Subscription* known = FindSubscription(view);
    if (!known) {
        m_viewCmdMap.push_back({{&view, ObjectRef(dynamic_cast<Object*>(&view))}, commandNames});
        return;
    }
    for (const std::string& name : commandNames) {
        if (!Holds(known->names, name)) known->names.push_back(name);
    }
}

void Controller::RemoveViewCommand(IView& view, const MessageNames& commandNames) {
    const std::scoped_lock lock(m_syncRoot);
    Subscription* known = FindSubscription(view);
    if (!known) return;
    for (const std::string& name : commandNames) {
        if (const auto at = std::ranges::find(known->names, name); at != known->names.end()) known->names.erase(at);
    }
}

void Controller::ExecuteCommand(const IMessage& message) {
    CommandType commandType = nullptr;
    ScratchList<Subscriber> subscribers;
    {
        const std::scoped_lock lock(m_syncRoot);
        if (const auto command = m_commandMap.find(message.Name()); command != m_commandMap.end()) {
            commandType = command->second;
        } else {
            for (const Subscription& subscription : m_viewCmdMap) {
                if (Holds(subscription.names, message.Name())) subscribers.push_back(subscription);
            }
        }
    }
    if (commandType) commandType()->Execute(message);
    for (const Subscriber& subscriber : subscribers) {
        if (!subscriber.object.IsDestroyed()) subscriber.view->OnMessage(message);
    }
}

Controller::Subscription* Controller::FindSubscription(const IView& view) {
    // A new view may lie where a destroyed one did.
    std::erase_if(m_viewCmdMap, [](const Subscription& known) { return known.object.IsDestroyed(); });
    const auto found = std::ranges::find(m_viewCmdMap, &view, &Subscription::view);
    return found == m_viewCmdMap.end() ? nullptr : &*found;
}

}  // namespace noxa
