#pragma once

#include <any>

#include "engine/scene/scene_object.h"
#include "framework/facade/controller.h"
#include "framework/facade/names.h"

namespace noxa {

/// The framework's bus: managers by name, and messages to commands and views. Main thread only.
class Facade {
public:
    Facade() : m_controller(Controller::Instance()) {}
    virtual ~Facade() = default;

    /// The object "GameManager", which carries the manager components; null if there is none.
    static SceneObject* AppGameManager();

    void RegisterCommand(const std::string& commandName, CommandType commandType);
    void RemoveCommand(const std::string& commandName);
    bool HasCommand(const std::string& commandName);
    void RegisterMultiCommand(CommandType commandType, const MessageNames& commandNames);
    void RemoveMultiCommand(const MessageNames& commandNames);
    void SendMessageCommand(std::string message, Value body = {});

    /// Registers a component, or a plain object that outlives the registration. A name that is taken keeps what it has.
    template <class T>
    void AddManager(const std::string& typeName, T& manager) {
        if constexpr (std::is_base_of_v<Component, T>) {
            Register(typeName, Ref<Component>(manager));
        } else {
            Register(typeName, &manager);
        }
    }
    /// The component of that name, added to "GameManager" and registered if the name is free.
    template <class T>
    Ref<T> AddManager(const std::string& typeName) {
        return AddComponentManager(typeName, TypeOf<T>()).template As<T>();
    }
    Ref<Component> AddComponentManager(const std::string& typeName, const Type& type);

    /// Null for an unknown name, another type, and a component that was destroyed (whose name stays taken).
    template <class T>
    T* GetManager(std::string_view typeName) const {
        const std::any* manager = Find(typeName);
        if (const auto* component = std::any_cast<Ref<Component>>(manager)) return component->As<T>();
        const auto* plain = std::any_cast<T*>(manager);
        return plain ? *plain : nullptr;
    }
    /// Destroys the manager if it is a component.
    void RemoveManager(const std::string& typeName);

private:
    static void Register(const std::string& typeName, std::any manager);
    static const std::any* Find(std::string_view typeName);

    std::shared_ptr<IController> m_controller;
};

/// The application's facade, which knows how to start the framework.
class AppFacade final : public Facade {
public:
    static AppFacade& Instance();
    /// Forgets the instance. The managers stay registered.
    static void Clear();

    AppFacade();

    /// Runs the start-up command, the first time only.
    void StartUp();
};

}  // namespace noxa
