#pragma once

#include <memory>

#include "engine/core/service.h"

namespace noxa {

/// The base of a plain class `T` of which there is one, made on first use. Main thread only.
template <class T>
class Singleton {
public:
    static T& Instance() {
        CreateInstance();
        return *Service<Known>().instance;
    }
    static T& GetInstance() { return Instance(); }
    static bool HasInstance() { return Service<Known>().instance != nullptr; }

    static void CreateInstance() {
        if (HasInstance()) return;
        const auto instance = Service<Known>().instance = std::make_shared<T>();
        static_cast<Singleton&>(*instance).Init();
    }

    static void DestroyInstance() {
        const auto instance = Service<Known>().instance;
        if (!instance) return;
        static_cast<Singleton&>(*instance).UnInit();
        Service<Known>().instance.reset();
    }

    virtual ~Singleton() = default;

protected:
    /// `Instance` already answers inside both.
    virtual void Init() {}
    virtual void UnInit() {}

private:
    struct Known {
        std::shared_ptr<T> instance;
    };
};

}  // namespace noxa
