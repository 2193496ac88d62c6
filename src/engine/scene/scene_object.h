#pragma once

#include <atomic>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/reflect/function.h"
#include "engine/scene/layers.h"
#include "engine/scene/transform.h"

namespace noxa {

class Scene;

/// Whether a search looks into inactive objects. The object that it starts from always counts.
enum class Inactive { Skip, Include };

/// A named node of a scene that carries components. This header is all that a component's source file needs.
///
/// The searches take any class: a component, a base of components, or an interface. They go in hierarchy order.
class SceneObject final : public Object {
public:
    static void Describe(TypeBuilder<SceneObject>& type);

    /// An active object, at its parent's origin or in the active scene.
    static SceneObject& Create(std::string name = "New Object", Transform* parent = nullptr);

    /// An active object by name, or by "a/b" path from any object ("/a/b": from a root). Null if there is none.
    static SceneObject* Find(std::string_view nameOrPath);
    static SceneObject* FindWithTag(std::string_view tag);
    /// The components of all active objects, in every scene.
    template <class T>
    static std::vector<T*> FindAll() {
        std::vector<T*> found;
        for (SceneObject* root : ActiveRoots()) root->CollectInChildren(found, Inactive::Skip);
        return found;
    }
    template <class T>
    static T* FindAny() {
        for (SceneObject* root : ActiveRoots()) {
            if (T* found = root->GetComponentInChildren<T>()) return found;
        }
        return nullptr;
    }

    const std::string& Name() const override { return m_Name; }
    void SetName(std::string name) override { m_Name = std::move(name); }
    /// "Root/Child/Name".
    std::string Path() const;

    const std::string& Tag() const { return m_Tag; }
    void SetTag(std::string tag) { m_Tag = std::move(tag); }
    int Layer() const { return m_Layer; }
    /// Throws unless it is 0 to 31.
    void SetLayer(int layer);
    /// Goes up whenever an object moves to another layer, so that a copy of many objects' layers knows when it is out
    /// of date.
    static uint32_t LayerRevision() { return s_LayerRevision.load(std::memory_order_relaxed); }
    void SetLayerRecursively(int layer);

    bool ActiveSelf() const { return m_ActiveSelf; }
    bool ActiveInHierarchy() const { return m_ActiveInHierarchy; }
    void SetActive(bool active);

    Transform& GetTransform() const { return *m_Transform; }
    /// Null for a template.
    std::shared_ptr<Scene> GetScene() const;
    /// A template is a tree outside every scene. It is never active, and is there to be cloned.
    bool IsTemplate() const { return m_Scene == nullptr; }
    /// Moves the object's root to the scene that no load or unload touches.
    void KeepAcrossScenes();

    /// On an active object `OnCreate` and `OnEnable` run inside the call, with the component already findable.
    template <class T>
    T& AddComponent() {
        return static_cast<T&>(AddComponent(TypeOf<T>()));
    }
    Component& AddComponent(const Type& type);
    template <class T>
    T& GetOrAddComponent() {
        T* found = GetComponent<T>();
        return found ? *found : AddComponent<T>();
    }

    /// The transform first. Copy the list before a walk that may change it.
    std::span<Component* const> Components() const { return m_Components; }
    Component* GetComponent(const Type& type) const;
    /// By the name of its class or of a base class.
    Component* GetComponent(std::string_view typeName) const;

    template <class T>
    T* GetComponent() const {
        for (Component* component : m_Components) {
            if (T* match = Match<T>(component)) return match;
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(Inactive inactive = Inactive::Skip) const {
        if (T* own = GetComponent<T>()) return own;
        for (const Transform* child : m_Transform->Children()) {
            if (inactive == Inactive::Skip && !child->Owner().m_ActiveSelf) continue;
            if (T* found = child->Owner().GetComponentInChildren<T>(inactive)) return found;
        }
        return nullptr;
    }
    /// The nearest, starting with the object itself; inactive ancestors count.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* node = m_Transform; node; node = node->Parent()) {
            if (T* found = node->Owner().GetComponent<T>()) return found;
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        Collect(found);
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(Inactive inactive = Inactive::Skip) const {
        std::vector<T*> found;
        CollectInChildren(found, inactive);
        return found;
    }
    /// The two searches above, appending to a list of the caller's.
    template <class T>
    void Collect(std::vector<T*>& found) const {
        for (Component* component : m_Components) {
            if (T* match = Match<T>(component)) found.push_back(match);
        }
    }
    template <class T>
    void CollectInChildren(std::vector<T*>& found, Inactive inactive) const {
        Collect(found);
        for (const Transform* child : m_Transform->Children()) {
            if (inactive == Inactive::Include || child->Owner().m_ActiveSelf) {
                child->Owner().CollectInChildren(found, inactive);
            }
        }
    }

    /// Calls the described method of that name on every component of an active object that has one, with the
    /// arguments if it takes them and else with none. Errors are logged. Answers whether anybody received it.
    bool SendMessage(std::string_view method, Varargs args = {});

    bool isStatic = false;
    /// A hidden object belongs to the engine or a tool, and listings of the scene leave it out.
    bool hidden = false;

private:
    friend class Component;
    friend class ObjectBuilder;
    friend class Scenes;
    friend class Transform;

    SceneObject() = default;

    template <class T>
    static T* Match(Component* component) {
        if constexpr (std::is_base_of_v<Component, T>) {
            return component->GetType().Is(TypeOf<T>()) ? static_cast<T*>(component) : nullptr;
        } else {
            return dynamic_cast<T*>(component);
        }
    }
    static std::vector<SceneObject*> ActiveRoots();
    static SceneObject& CreateDetached(std::string name, const Type& transformType);

    void Dispose() override;
    Component& Attach(const Type& type);
    void Link(Transform* parent, Scene* scene);
    void MoveTo(Transform* parent, Scene* scene, bool keptWorldPlacement = false);
    void AnnounceDestruction();
    void SetSceneRecursively(Scene* scene);
    void RefreshActive();
    static void Settle(std::span<Component* const> changed);
    void SpreadActive(std::vector<Component*>& changed);
    void NotifyComponents(void (Component::*handler)(), bool descendantsToo);

    std::string m_Name;
    std::string m_Tag = "Untagged";
    int m_Layer = 0;
    static inline std::atomic<uint32_t> s_LayerRevision = 1;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = false;
    bool m_Dismantling = false;  // Its tree has heard of its destruction, and is being taken apart.
    Transform* m_Transform = nullptr;
    Scene* m_Scene = nullptr;
    std::vector<Component*> m_Components;
    // Those of them that asked for `OnTransformChanged`: a move tells them without visiting the others.
    std::vector<Component*> m_TransformWatchers;
};

}  // namespace noxa
