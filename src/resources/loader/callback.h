#pragma once

#include <concepts>
#include <memory>

#include "engine/reflect/value.h"
#include "resources/base/patcher_pools.h"

namespace noxa {

class GP_Asset;
class GP_Bundle;
class GP_Instance;

/// A pooled listener for the end of a load. The loader invokes it once and forgets it; a subclass overrides the
/// `Invoke` that it serves, and ends that with `Release(*this)`.
class GP_CallBack : public std::enable_shared_from_this<GP_CallBack> {
public:
    /// A `T` from its pool, with the next serial. One counter, which starts at 1, serves all subclasses.
    template <std::derived_from<GP_CallBack> T>
    static std::shared_ptr<T> Create() {
        auto callback = GP_ObjectPool<T>::S_Get();
        static_cast<GP_CallBack&>(*callback).m_Serial = ++Service<Serials>().last;
        return callback;
    }
    template <std::derived_from<GP_CallBack> T>
    static void Release(const std::shared_ptr<T>& callback) {
        if (!callback) return;
        static_cast<GP_CallBack&>(*callback).OnRelease();
        GP_ObjectPool<T>::S_Release(callback);
    }
    template <std::derived_from<GP_CallBack> T>
    static void Release(T& callback) {
        Release(std::static_pointer_cast<T>(callback.shared_from_this()));
    }

    /// Scripts only hand listeners on.
    static void Describe(TypeBuilder<GP_CallBack>&) {}

    virtual ~GP_CallBack() = default;

    /// 0 while it is in its pool.
    int Serial() const { return m_Serial; }

    virtual void Invoke(GP_Asset& /*asset*/) {}
    virtual void Invoke(GP_Bundle& /*bundle*/) {}
    virtual void Invoke(GP_Instance& /*instance*/) {}

protected:
    /// An override forgets what it holds, and calls this one.
    virtual void OnRelease() {
        param = {};
        m_Serial = 0;
    }

    /// The caller's data.
    Value param;

private:
    struct Serials {
        int last = 0;
    };

    int m_Serial = 0;
};

}  // namespace noxa
