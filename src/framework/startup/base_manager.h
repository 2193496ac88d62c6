#pragma once

#include "engine/core/log.h"
#include "engine/core/service.h"
#include "framework/startup/main_root.h"

namespace noxa {

/// The base of a manager component `T` that has a singleton on "==== Main ====". Register `BaseManager<T>` beside `T`;
/// scripts know it as "BaseManager_" and the class's name.
template <class T>
class BaseManager : public Component {
public:
    static void Describe(TypeBuilder<BaseManager>& type) {
        type.Name("BaseManager_" + ReadableTypeName(typeid(T)))
            .StaticProperty("Instance", &Instance, Scripted)
            .Static("AutoCreate", &AutoCreate, Scripted);
    }

    /// Finds or adds the component. Without a `Main` it logs an error and gives null.
    static T* Instance() {
        Ref<T>& instance = Service<Known>().instance;
        if (instance) return instance.Get();
        Main* main = Main::Instance();
        if (!main) {
            Log::Error("Main 未初始化！");
            return nullptr;
        }
        instance = main->Owner().GetOrAddComponent<T>();
        return instance.Get();
    }

    static void AutoCreate() { Instance(); }

private:
    struct Known {
        Ref<T> instance;
    };
};

}  // namespace noxa
