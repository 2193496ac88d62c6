#pragma once

#include <atomic>
#include <compare>
#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace noxa {

class Object;
class Type;
template <class T>
class TypeBuilder;

namespace detail {
/// What handles point to. It outlives its object for as long as a handle does.
struct Anchor {
    std::atomic<Object*> target;
    std::atomic<uint32_t> holders;  // The object itself is one.
    int32_t id;
};
void ReleaseAnchor(Anchor* anchor) noexcept;
[[noreturn]] void ThrowEmptyRef(bool destroyed, const std::type_info& pointerType);
}  // namespace detail

/// The base of scene objects, components and assets: things that the engine owns until they are destroyed.
///
/// Hold one through `Ref<T>`. A destroyed object's memory stays until the end of the frame, so a pointer (`this`
/// too) is good for the rest of the call that got it, whatever a callback destroys; test `IsAlive` to find out.
/// Objects are made and destroyed on the main thread.
class Object {
public:
    static void Describe(TypeBuilder<Object>& type);

    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Unique in the process and negative, so it is never mistaken for a count or an index.
    int32_t InstanceId() const { return m_Anchor->id; }
    const Type& GetType() const { return *m_Type; }
    bool IsAlive() const { return m_Anchor->target.load(std::memory_order_relaxed) == this; }

    virtual const std::string& Name() const = 0;
    virtual void SetName(std::string name) = 0;

    /// Destroys the object at the end of the frame, or once `delay` game seconds have passed; the earliest request
    /// wins. Until then it is alive as ever.
    void Destroy(float delay = 0);
    /// Destroys the object now. Destroying twice is harmless.
    void DestroyImmediate();

protected:
    Object();
    virtual ~Object();

    /// Runs once, when the object is destroyed; handles still reach it.
    virtual void Dispose() {}

    /// How many `Ref`s and script values point here.
    uint32_t HolderCount() const { return m_Anchor->holders.load(std::memory_order_relaxed) - 1; }
    bool IsBeingDestroyed() const { return m_Dying; }
    /// Makes the handles of `other` point here, and retires `other` without disposing of it.
    void TakeIdentityOf(Object& other);

private:
    friend class ObjectRef;
    friend class ObjectTable;
    friend class Type;

    detail::Anchor* m_Anchor;
    const Type* m_Type = nullptr;
    uint32_t m_Slot = 0;
    bool m_Dying = false;
};

/// The untyped part of `Ref<T>`.
class ObjectRef {
public:
    ObjectRef() = default;
    explicit ObjectRef(const Object* object) : m_Anchor(object ? object->m_Anchor : nullptr) { Retain(); }
    ObjectRef(const ObjectRef& other) : m_Anchor(other.m_Anchor) { Retain(); }
    ObjectRef(ObjectRef&& other) noexcept : m_Anchor(std::exchange(other.m_Anchor, nullptr)) {}
    ObjectRef& operator=(ObjectRef other) noexcept {
        std::swap(m_Anchor, other.m_Anchor);
        return *this;
    }
    ~ObjectRef() {
        if (m_Anchor) detail::ReleaseAnchor(m_Anchor);
    }

    Object* GetObject() const { return m_Anchor ? m_Anchor->target.load(std::memory_order_relaxed) : nullptr; }
    explicit operator bool() const { return GetObject() != nullptr; }
    /// Whether it pointed to an object that is now destroyed, as opposed to never having been set.
    bool IsDestroyed() const { return m_Anchor && !GetObject(); }
    /// Asks for the memory that `GetObject` reads, for a loop that visits many handles.
    void Prefetch() const {
        if (m_Anchor) __builtin_prefetch(m_Anchor);
    }
    /// The target's instance id, also after its destruction; 0 if never set.
    int32_t Id() const { return m_Anchor ? m_Anchor->id : 0; }

    /// Handles compare by identity, which destruction does not change: they are sound map keys.
    friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.m_Anchor == b.m_Anchor; }
    friend std::strong_ordering operator<=>(const ObjectRef& a, const ObjectRef& b) { return b.Id() <=> a.Id(); }

private:
    void Retain() const {
        if (m_Anchor) m_Anchor->holders.fetch_add(1, std::memory_order_relaxed);
    }

    detail::Anchor* m_Anchor = nullptr;
};

/// A handle that reads as empty once its target is destroyed. `->` and `*` throw `Error` when it is empty, so a
/// forgotten test costs a log line and never a crash.
template <class T>
class Ref : public ObjectRef {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ObjectRef(object) {}
    Ref(T& object) : ObjectRef(&object) {}
    template <class U>
        requires(!std::same_as<U, T> && std::convertible_to<U*, T*>)
    Ref(const Ref<U>& other) : ObjectRef(other) {}

    /// The caller vouches that the target is a `T`.
    static Ref Unchecked(const ObjectRef& other) {
        Ref ref;
        static_cast<ObjectRef&>(ref) = other;
        return ref;
    }

    T* Get() const { return static_cast<T*>(GetObject()); }
    T& operator*() const {
        T* object = Get();
        if (!object) detail::ThrowEmptyRef(IsDestroyed(), typeid(T*));
        return *object;
    }
    T* operator->() const { return &**this; }

    /// The target as a `U`, or null if it is something else or gone.
    template <class U>
    U* As() const {
        return dynamic_cast<U*>(GetObject());
    }

    /// Against a pointer it is the present target that counts: a destroyed target equals `nullptr`.
    template <class U>
    bool operator==(U* object) const {
        return GetObject() == object;
    }
    bool operator==(std::nullptr_t) const { return !GetObject(); }
};

/// The list of all objects, and the end of their lives.
class ObjectTable {
public:
    static size_t LiveCount();
    /// Every live object, oldest first.
    static std::vector<Ref<Object>> All();

private:
    friend class Application;
    friend class Object;

    /// Carries out the destructions that are due, then frees what has been destroyed.
    static void EndFrame();
    static void DestroyAll();
    static void Remove(Object& object);
};

}  // namespace noxa

template <class T>
struct std::hash<noxa::Ref<T>> {
    size_t operator()(const noxa::Ref<T>& ref) const noexcept { return std::hash<int32_t>{}(ref.Id()); }
};
