/*
 * Builds, moves, switches and takes apart the tree of scene objects and their components. A change
 * of place or state goes in two phases: Link and SpreadActive first bring the whole tree up to
 * date and collect the affected components, and Settle then lets their handlers run. Handlers may
 * change the tree again, so loops that call them work on copies or test the state anew.
 * Destruction announces itself to the whole tree before Dispose removes the first part.
 */
#include "engine/scene/scene_object.h"

#include "engine/core/pool.h"
#include "engine/reflect/message.h"
#include "engine/scene/object_searches.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"

namespace noxa {
namespace {

// Depth first, parent before children. An inactive object ends its branch, as nothing below it can
// be active.
template <class Test>
SceneObject* FindActive(SceneObject& object, const Test& test) {
    if (!object.ActiveInHierarchy()) return nullptr;
    if (SceneObject* found = test(object)) return found;
    for (const Transform* child : object.GetTransform().Children()) {
        if (SceneObject* found = FindActive(child->Owner(), test)) return found;
    }
    return nullptr;
}

template <class Test>
SceneObject* FindActive(const std::vector<SceneObject*>& roots, const Test& test) {
    for (SceneObject* root : roots) {
        if (SceneObject* found = FindActive(*root, test)) return found;
    }
    return nullptr;
}

}  // namespace

void SceneObject::Describe(TypeBuilder<SceneObject>& type) {
    using O = SceneObject;
    type.Property("tag", &O::Tag, &O::SetTag, Scripted)
        .Property("layer", &O::Layer, &O::SetLayer, Scripted)
        .Property("activeSelf", &O::ActiveSelf, Scripted)
        .Property("activeInHierarchy", &O::ActiveInHierarchy, Scripted)
        .Property("scene", &O::GetScene, Scripted)
        .Field("isStatic", &O::isStatic, Scripted)
        .Static("New", &Create, Scripted)
        .Defaults("New Object", nullptr)
        .Static("Find", &Find, Scripted)
        .Static("FindWithTag", &FindWithTag, Scripted)
        .Static("Instantiate", [](const O& original, Transform* parent) { return &Instantiate(original, parent); }, Scripted)
        .Defaults(nullptr)
        .Static("Instantiate", [](const O& original, Vector3 at, Quaternion rotation) { return &Instantiate(original, at, rotation); }, Scripted)
        .Method("SetActive", &O::SetActive, Scripted)
        .Method("SetLayerRecursively", &O::SetLayerRecursively, Scripted)
        .Method("KeepAcrossScenes", &O::KeepAcrossScenes, Scripted)
        .Method("AddComponent", [](O& self, const Value& wanted) { return &self.AddComponent(TypeFromScript(wanted)); }, Scripted);
    DescribeObjectSearches(type);
}

// The result has a transform but no scene, so it is an inactive template until Link or MoveTo
// places it.
SceneObject& SceneObject::CreateDetached(std::string name, const Type& transformType) {
    auto& object = *new SceneObject();
    TypeOf<SceneObject>().Adopt(object);
    object.m_Name = std::move(name);
    object.Attach(transformType);
    return object;
}

SceneObject& SceneObject::Create(std::string name, Transform* parent) {
    if (parent && parent->Owner().IsBeingDestroyed()) throw Error(Format("The parent of {0} is destroyed", name));
    SceneObject& object = CreateDetached(std::move(name), TypeOf<Transform>());
    // The active scene counts only without a parent; otherwise Link takes the parent's scene,
    // which is none if the parent is a template.
    object.MoveTo(parent, Scenes::Active().get());
    return object;
}

std::vector<SceneObject*> SceneObject::ActiveRoots() {
    std::vector<SceneObject*> roots;
    const auto addRoots = [&](const Scene& scene) {
        for (const Transform* root : scene.m_Roots) {
            if (root->Owner().m_ActiveInHierarchy) roots.push_back(&root->Owner());
        }
    };
    for (const auto& scene : Scenes::Loaded()) addRoots(*scene);
    addRoots(*Scenes::Kept());
    return roots;
}

SceneObject* SceneObject::Find(std::string_view path) {
    const bool fromRoot = path.starts_with('/');
    if (fromRoot) path.remove_prefix(1);
    // "a/b" gives slash 1, first name "a" and rest "b". Plain "a" has no slash, so slash is the
    // size, 1, and the clamp below keeps substr from throwing on position 2.
    const size_t slash = std::min(path.find('/'), path.size());
    return FindActive(ActiveRoots(), [&](SceneObject& object) -> SceneObject* {
        // A null here does not end the search: FindActive goes on to other objects of the same
        // name, for example if this "a" has no active "b".
        if (object.m_Name != path.substr(0, slash) || (fromRoot && object.m_Transform->Parent())) return nullptr;
        const Transform* found = object.m_Transform->Find(path.substr(std::min(slash + 1, path.size())));
        return found && found->Owner().m_ActiveInHierarchy ? &found->Owner() : nullptr;
    });
}

SceneObject* SceneObject::FindWithTag(std::string_view tag) {
    return FindActive(ActiveRoots(), [&](SceneObject& object) { return object.m_Tag == tag ? &object : nullptr; });
}

std::string SceneObject::Path() const {
    const Transform* parent = m_Transform->Parent();
    return parent ? parent->Owner().Path() + "/" + m_Name : m_Name;
}

void SceneObject::SetLayer(int layer) {
    // LayerMask wraps the number at 32, so layer 32 would pass for layer 0 (32 & 31 = 0).
    if (layer < 0 || layer >= Layers::kCount) throw Error(Format("{0} cannot be on layer {1}", Path(), layer));
    if (std::exchange(m_Layer, layer) != layer) s_LayerRevision.fetch_add(1, std::memory_order_relaxed);
}

void SceneObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (const Transform* child : m_Transform->Children()) child->Owner().SetLayerRecursively(layer);
}

void SceneObject::SetActive(bool active) {
    if (std::exchange(m_ActiveSelf, active) != active) RefreshActive();
}

void SceneObject::RefreshActive() {
    // The whole tree knows its new state before the first handler runs.
    ScratchList<Component*> changed;
    SpreadActive(changed);
    Settle(changed);
}

void SceneObject::Settle(std::span<Component* const> changed) {
    for (Component* component : changed) {
        if (!component->m_Owner->m_ActiveInHierarchy) component->StopAllRoutines();
        component->Settle();
    }
}

void SceneObject::SpreadActive(std::vector<Component*>& changed) {
    const Transform* parent = m_Transform->Parent();
    // A parent's state must be up to date before its children ask, hence the walk from the top. A
    // root needs a scene, which keeps templates inactive.
    const bool active = m_ActiveSelf && !IsBeingDestroyed() && (parent ? parent->Owner().m_ActiveInHierarchy : !!m_Scene);
    // An unchanged object cannot change its children, so the walk stops. Switching on an object
    // below an inactive parent ends here with nothing to settle.
    if (std::exchange(m_ActiveInHierarchy, active) == active) return;
    changed.insert(changed.end(), m_Components.begin(), m_Components.end());
    for (const Transform* child : m_Transform->Children()) child->Owner().SpreadActive(changed);
}

std::shared_ptr<Scene> SceneObject::GetScene() const {
    return m_Scene ? m_Scene->shared_from_this() : nullptr;
}

void SceneObject::KeepAcrossScenes() {
    if (m_Scene) Scenes::MoveToScene(m_Transform->Root().Owner(), *Scenes::Kept());
}

Component& SceneObject::Attach(const Type& type) {
    if (!type.Is(TypeOf<Component>())) throw Error(Format("{0} is not a component", type.Name()));
    const bool isTransform = type.Is(TypeOf<Transform>());
    // An object has one transform: asking for its type, or a base of it, answers the present one,
    // while another type replaces it.
    if (isTransform && m_Transform && m_Transform->GetType().Is(type)) return *m_Transform;

    auto& component = static_cast<Component&>(type.NewObject());
    component.m_Owner = this;
    if (!isTransform) return *m_Components.emplace_back(&component);

    Transform* old = std::exchange(m_Transform, static_cast<Transform*>(&component));
    if (!old) return *m_Components.emplace_back(&component);
    // The transform keeps slot 0, which CreateDetached gave it by attaching it first.
    m_Components.front() = m_Transform;
    m_Transform->Replace(*old);
    m_Transform->OnAttached(true);
    return component;
}

Component& SceneObject::AddComponent(const Type& type) {
    if (IsBeingDestroyed()) throw Error(Format("{0} cannot be added to {1}, which is destroyed", type.Name(), m_Name));
    Component& component = Attach(type);
    component.Settle();
    return component;
}

Component* SceneObject::GetComponent(const Type& type) const {
    const auto found = std::ranges::find_if(m_Components, [&](Component* each) { return each->GetType().Is(type); });
    return found == m_Components.end() ? nullptr : *found;
}

Component* SceneObject::GetComponent(std::string_view typeName) const {
    for (Component* component : m_Components) {
        for (const Type* type = &component->GetType(); type; type = type->Base()) {
            if (type->Name() == typeName) return component;
        }
    }
    const Type* qualified = TypeRegistry::Get().Find(typeName);
    return qualified ? GetComponent(*qualified) : nullptr;
}

bool SceneObject::SendMessage(std::string_view method, Varargs args) {
    bool received = false;
    ScratchList<Component*> receivers;
    // Works on a copy, as a receiver may add or remove components. The state is tested anew for
    // each one, since a receiver may also switch the object off.
    Collect(receivers);
    for (Component* receiver : receivers) {
        if (m_ActiveInHierarchy && receiver->IsAlive()) received |= DeliverMessage(*receiver, method, args);
    }
    return received;
}

void SceneObject::Link(Transform* parent, Scene* scene) {
    m_Transform->m_Parent = parent;
    Transform::CountLineageChange();
    SetSceneRecursively(parent ? parent->Owner().m_Scene : scene);
    if (auto* siblings = m_Transform->Siblings()) siblings->push_back(m_Transform);
}

void SceneObject::MoveTo(Transform* parent, Scene* scene, bool keptWorldPlacement) {
    Transform* oldParent = m_Transform->Parent();
    m_Transform->Unlink();
    Link(parent, scene);
    // Changing scenes as a root, null to null, keeps the placement and tells nobody of a new
    // parent.
    if (parent != oldParent) {
        m_Transform->Invalidate();
        m_Transform->OnAttached(keptWorldPlacement);
        NotifyComponents(&Component::OnParentChanged, true);
    }
    // SpreadActive reads the new parent and scene, so this must follow Link.
    RefreshActive();
    for (const Transform* changed : {oldParent, parent}) {
        if (changed && parent != oldParent) changed->Owner().NotifyComponents(&Component::OnChildrenChanged, false);
    }
}

void SceneObject::SetSceneRecursively(Scene* scene) {
    // Relies on a tree sharing one scene: if the top is already in it, so is the rest.
    if (std::exchange(m_Scene, scene) == scene) return;
    for (const Transform* child : m_Transform->Children()) child->Owner().SetSceneRecursively(scene);
}

void SceneObject::NotifyComponents(void (Component::*handler)(), bool descendantsToo) {
    if (!m_ActiveInHierarchy) return;
    ScratchList<Component*> components;
    descendantsToo ? CollectInChildren(components, Inactive::Skip) : Collect(components);
    for (Component* component : components) {
        // AnnounceDestruction clears m_Created, so a component that has had its OnDestroy hears no
        // more from here.
        if (component->m_Created) component->Notify(handler);
    }
}

/// Every `OnDestroy` of a tree runs while all of the tree can still be reached.
void SceneObject::AnnounceDestruction() {
    ScratchList<Component*> components;
    CollectInChildren(components, Inactive::Include);
    for (Component* component : components) {
        // A handler may have rescued its object by giving it another parent.
        if (!component->m_Created || !component->GetTransform().IsChildOf(*m_Transform)) continue;
        // Cleared before the call, so a destruction started from the handler cannot announce this
        // component twice.
        component->m_Created = false;
        component->Notify(&Component::OnDestroy);
    }
}

void SceneObject::Dispose() {
    Transform* parent = m_Transform->Parent();
    // The top of a dying tree switches off and announces the whole of it. A child destroyed by the
    // loop below finds its parent dismantling and skips both.
    if (!parent || !parent->Owner().m_Dismantling) {
        RefreshActive();
        AnnounceDestruction();
    }

    m_Dismantling = true;
    // Reads the list afresh each turn, as the destruction of a child may remove others. Unlinking
    // a child that remains is what lets the loop end.
    while (!m_Transform->m_Children.empty()) {
        Transform& child = *m_Transform->m_Children.back();
        child.Owner().DestroyImmediate();
        // It is still here if its own destruction, further up the stack, led to ours.
        if (child.m_Parent) {
            child.Unlink();
            child.Owner().SetSceneRecursively(nullptr);
        }
    }
    // Backwards, so the transform in slot 0 goes last; the size is tested again because one
    // component's end may remove others.
    for (size_t i = m_Components.size(); i-- > 0;) {
        if (i < m_Components.size()) m_Components[i]->DestroyImmediate();
    }

    // Read again, since handlers may have moved the object meanwhile.
    parent = m_Transform->Parent();
    m_Transform->Unlink();
    // After Unlink, because a root is listed in its scene. Scenes::DestroyObjects takes the
    // cleared scene as the sign that the object is gone.
    m_Scene = nullptr;
    if (parent) parent->Owner().NotifyComponents(&Component::OnChildrenChanged, false);
}

}  // namespace noxa
