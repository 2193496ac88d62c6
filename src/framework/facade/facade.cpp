#include "framework/facade/facade.h"

#include "engine/core/scope_exit.h"
#include "engine/core/service.h"
#include "framework/startup/start_up_command.h"

namespace noxa {
namespace {

/// What all facades share.
struct Shared {
    std::unique_ptr<AppFacade> appFacade;
    Ref<SceneObject> gameManager;
    TextMap<std::any> managers;
    Message message{"static"};
};

}  // namespace

SceneObject* Facade::AppGameManager() {
    Ref<SceneObject>& object = Service<Shared>().gameManager;
    if (!object) object = SceneObject::Find(ManagerName::Game);
    return object.Get();
}

void Facade::RegisterCommand(const std::string& commandName, CommandType commandType) {
    m_controller->RegisterCommand(commandName, commandType);
}

void Facade::RemoveCommand(const std::string& commandName) {
    m_controller->RemoveCommand(commandName);
}

bool Facade::HasCommand(const std::string& commandName) {
    return m_controller->HasCommand(commandName);
}

void Facade::RegisterMultiCommand(CommandType commandType, const MessageNames& commandNames) {
    for (const std::string& name : commandNames) RegisterCommand(name, commandType);
}

void Facade::RemoveMultiCommand(const MessageNames& commandNames) {
    for (const std::string& name : commandNames) RemoveCommand(name);
}

void Facade::SendMessageCommand(std::string message, Value body) {
    Message& shared = Service<Shared>().message;
    // This send may be nested in another, whose remaining views must still get their own message.
    Message outer = std::exchange(shared, Message(std::move(message), std::move(body), shared.GetType()));
    const ScopeExit restore([&] { shared = std::move(outer); });
    std::shared_ptr(m_controller)->ExecuteCommand(shared);
}

Ref<Component> Facade::AddComponentManager(const std::string& typeName, const Type& type) {
    if (const std::any* known = Find(typeName)) {
        const auto* component = std::any_cast<Ref<Component>>(known);
        return component ? *component : nullptr;
    }
    SceneObject* object = AppGameManager();
    if (!object) throw Error(Format("There is no object \"GameManager\" to carry the manager {0}", typeName));
    const Ref<Component> manager = object->AddComponent(type);
    Register(typeName, manager);
    return manager;
}

void Facade::RemoveManager(const std::string& typeName) {
    const auto* component = std::any_cast<Ref<Component>>(Find(typeName));
    if (component && *component) (*component)->Destroy();
    Service<Shared>().managers.erase(typeName);
}

void Facade::Register(const std::string& typeName, std::any manager) {
    Service<Shared>().managers.try_emplace(typeName, std::move(manager));
}

const std::any* Facade::Find(std::string_view typeName) {
    const auto& managers = Service<Shared>().managers;
    const auto found = managers.find(typeName);
    return found == managers.end() ? nullptr : &found->second;
}

AppFacade& AppFacade::Instance() {
    std::unique_ptr<AppFacade>& instance = Service<Shared>().appFacade;
    if (!instance) instance = std::make_unique<AppFacade>();
    return *instance;
}

void AppFacade::Clear() {
    Service<Shared>().appFacade.reset();
}

AppFacade::AppFacade() {
    RegisterCommand(NotiConst::START_UP, CommandOf<StartUpCommand>);
}

void AppFacade::StartUp() {
    SendMessageCommand(NotiConst::START_UP);
    RemoveMultiCommand({NotiConst::START_UP});
}

}  // namespace noxa
