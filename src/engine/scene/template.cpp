/*
 * Builds detached object trees from Json content and clones existing trees, both in two passes.
 * For content, the first pass makes objects and components and notes which Json belongs to which
 * component; the second loads those fields. For a clone, the first pass copies the structure and
 * pairs originals with copies, and the second copies stored values, redirecting references through
 * the pairs. A failed step while objects are made from content becomes a fault, and the work goes
 * on. The instantiating functions clone first and then hand the copy to Place, which brings it
 * below a parent or into the active scene.
 */
#include "engine/scene/template.h"

#include "engine/core/text.h"
#include "engine/reflect/registry.h"
#include "engine/scene/scene.h"

namespace noxa {

/// Makes trees outside every scene, from content or from other trees. All objects and components are made before
/// any field is filled, so references may point forwards.
class ObjectBuilder {
public:
    // Keeps a reference to `outer`, which must outlive the builder. The resolve callback holds
    // `this`, so a copied builder would still look references up in the first one.
    ObjectBuilder(std::string source, const JsonLoader& outer) : m_Source(std::move(source)), m_Outer(outer) {
        m_Loader.onFault = outer.onFault ? outer.onFault : [](const std::string& fault) { Log::Error(fault); };
        m_Loader.resolve = [this](const Json& reference, const Type& wanted) { return Resolve(reference, wanted); };
    }

    // `objects` must stay in place until this returns, because `m_Unfilled` points into them. A
    // builder serves one call, as its ids, names and noted components are not cleared.
    std::vector<SceneObject*> Build(std::span<const Json> objects) {
        std::vector<SceneObject*> roots;
        for (const Json& object : objects) roots.push_back(&MakeObject(object, nullptr));
        for (const auto& [component, json] : m_Unfilled) {
            m_Loader.Load(*json, ToValue(*component),
                          Format("{0}: {1}", PlaceOf(component->Owner()), component->GetType().Name()));
        }
        return roots;
    }

    static SceneObject& Clone(const SceneObject& original) {
        if (!original.IsAlive()) throw Error(Format("{0} cannot be cloned, because it is destroyed", original.Name()));
        Counterparts pairs;
        SceneObject& copy = CloneStructure(original, nullptr, pairs);
        // Sorted only once a reference turns up; most trees have few.
        Counterparts sorted;
        const std::function<Object*(Object&)> remap = [&](Object& target) {
            // The root is always in `pairs`, so `sorted` is empty only until the first call. Later
            // calls go straight to the binary search.
            if (sorted.empty()) std::ranges::sort(sorted = pairs);
            const auto found = std::ranges::lower_bound(sorted, &target, {}, &Counterparts::value_type::first);
            // A target outside the cloned tree has no pair and is kept, so copy and original share
            // it.
            return found != sorted.end() && found->first == &target ? found->second : &target;
        };
        for (const auto& [from, to] : pairs) CopyStored(ToValue(*from), ToValue(*to), remap);
        return copy;
    }

    static SceneObject& Place(SceneObject& copy, Transform* parent, const std::function<void()>& prepare = {}) {
        copy.m_Name += "(Clone)";
        if (parent && parent->Owner().IsBeingDestroyed()) {
            copy.DestroyImmediate();
            throw Error(Format("The parent of {0} is destroyed", copy.Name()));
        }
        // With `prepare`, an active copy enters the scene switched off, and `active` remembers
        // true for the `SetActive` below. Without it the flag keeps its value.
        const bool active = std::exchange(copy.m_ActiveSelf, copy.m_ActiveSelf && !prepare);
        copy.MoveTo(parent, Scenes::Active().get());
        if (prepare) {
            prepare();
            copy.SetActive(active);
        }
        return copy;
    }

private:
    using Counterparts = std::vector<std::pair<const Object*, Object*>>;

    // Components are attached in the original's order, because `InstantiateOwner` finds a
    // counterpart by its index. Each object is linked to its parent before its own children are
    // cloned.
    static SceneObject& CloneStructure(const SceneObject& original, Transform* parent, Counterparts& pairs) {
        SceneObject& copy = SceneObject::CreateDetached(original.m_Name, original.m_Transform->GetType());
        copy.m_Tag = original.m_Tag;
        copy.m_Layer = original.m_Layer;
        copy.m_ActiveSelf = original.m_ActiveSelf;
        copy.isStatic = original.isStatic;
        Adopt(copy, parent);
        pairs.emplace_back(&original, &copy);
        for (const Component* component : original.m_Components) {
            pairs.emplace_back(component, &copy.Attach(component->GetType()));
        }
        for (const Transform* child : original.m_Transform->Children()) {
            CloneStructure(child->Owner(), copy.m_Transform, pairs);
        }
        return copy;
    }

    // A root needs nothing. Below a parent the world placement differs, so the cached one is
    // dropped before `OnAttached` runs; false tells it that the local placement was kept.
    static void Adopt(SceneObject& object, Transform* parent) {
        if (!parent) return;
        object.Link(parent, nullptr);
        object.m_Transform->Invalidate();
        object.m_Transform->OnAttached(false);
    }

    std::string PlaceOf(const SceneObject& object) const { return m_Source + ": " + object.Path(); }

    /// Runs one step for an object, and reports its failure as a fault.
    void Attempt(const SceneObject& object, std::string_view key, const std::function<void()>& step) const {
        try {
            step();
        } catch (const std::exception& error) {
            m_Loader.onFault(Format("{0}: {1}: {2}", PlaceOf(object), key, error.what()));
        }
    }

    // Gives an object even when its template or a key fails. The parent is linked before the keys
    // are applied, so that faults can name the full path.
    SceneObject& MakeObject(const Json& json, Transform* parent) {
        SceneObject& object = MakeBase(json);
        if (json["name"].IsString()) object.m_Name = json["name"].AsString();
        // Only a starting value, which the object's own "layer" key overrides below. The parent's
        // key has been applied by now, because children are made last.
        if (parent && !json.Find("template")) object.m_Layer = parent->Owner().m_Layer;
        Adopt(object, parent);
        // Of several objects with one name, the first made is found. Descendants that come with a
        // cloned template are not indexed; a path reaches them.
        m_ByName.try_emplace(object.m_Name, &object);

        // The inner call confines a failure to its key; the outer one catches a failure to list
        // the members.
        Attempt(object, "object", [&] {
            for (const auto& [key, value] : json.GetMembers()) Attempt(object, key, [&] { Apply(object, key, value); });
        });
        // In this order whatever the text's: a component may replace the transform that the children hang on.
        const size_t inherited = json.Find("template") ? object.m_Components.size() : 0;
        // `inherited` was counted before this list adds anything, so only the template's
        // components are changed in place. Without a template it is 0.
        ForEachItem(object, json, "components", [&](const Json& item) { AddComponent(object, item, inherited); });
        ForEachItem(object, json, "children", [&](const Json& item) { MakeObject(item, object.m_Transform); });
        return object;
    }

    // A template that cannot be resolved or cloned is reported and replaced by a plain object, so
    // that the rest of the entry still has something to apply to.
    SceneObject& MakeBase(const Json& json) {
        try {
            if (const Json* name = json.Find("template")) {
                return Clone(static_cast<SceneObject&>(*Resolve(*name, TypeOf<SceneObject>())));
            }
        } catch (const std::exception& error) {
            m_Loader.onFault(Format("{0}: template: {1}", m_Source, error.what()));
        }
        return SceneObject::CreateDetached("Object", TypeOf<Transform>());
    }

    void ForEachItem(SceneObject& object, const Json& json, std::string_view key,
                     const std::function<void(const Json&)>& use) {
        const Json* list = json.Find(key);
        if (!list) return;
        Attempt(object, key, [&] {
            for (const Json& item : list->Items()) Attempt(object, key, [&] { use(item); });
        });
    }

    template <class T>
    static T Read(const Json& json) {
        return FromValue<T>(JsonLoader().Read(json, SlotOf<T>()));
    }

    void Apply(SceneObject& object, const std::string& key, const Json& value) {
        Transform& transform = *object.m_Transform;
        if (key == "id") {
            // `try_emplace` leaves the first holder of an id in place.
            if (!m_ById.try_emplace(value.AsString(), &object).second) throw Error("another object has this id");
        } else if (key == "active") {
            object.m_ActiveSelf = value.AsBool();
        } else if (key == "static") {
            object.isStatic = value.AsBool();
        } else if (key == "tag") {
            object.m_Tag = value.AsString();
        } else if (key == "layer") {
            const int layer = value.IsString() ? Layers::NameToLayer(value.AsString()) : Read<int>(value);
            if (layer < 0) throw Error(Format("there is no layer {0}", value.Dump()));
            object.SetLayer(layer);
        } else if (key == "position") {
            transform.SetLocalPosition(Read<Vector3>(value));
        } else if (key == "rotation") {
            // Four items are a quaternion, others are read as Euler angles: [0, 90, 0] turns 90
            // degrees about y.
            transform.SetLocalRotation(value.Items().size() == 4 ? Read<Quaternion>(value)
                                                                 : FromEuler(Read<Vector3>(value)));
        } else if (key == "scale") {
            transform.SetLocalScale(value.IsNumber() ? Vector3(value.AsFloat()) : Read<Vector3>(value));
        } else if (key != "name" && key != "template" && key != "components" && key != "children") {
            throw Error("an object has no such key");
        }
    }

    /// A component of a type that the object's template already has changes that one.
    void AddComponent(SceneObject& object, const Json& json, size_t inherited) {
        const Type& type = TypeRegistry::Get().Require(json["type"].AsString(), &TypeOf<Component>());
        // If the template has one component of the type and the list names that type twice, both
        // entries change the same one. A type that the template lacks is attached anew for each
        // entry.
        const auto given = object.Components().first(inherited);
        const auto same = std::ranges::find(given, &type, [](const Component* each) { return &each->GetType(); });
        m_Unfilled.emplace_back(same != given.end() ? *same : &object.Attach(type), &json);
    }

    // A local reference never reaches the outer loader. Either way gives an object or throws, so
    // callers need no test for null.
    Object* Resolve(const Json& reference, const Type& wanted) const {
        if (reference.IsString() && reference.AsString().starts_with('#')) {
            return &ResolveLocal(std::string_view(reference.AsString()).substr(1), wanted);
        }
        Object* object = m_Outer.resolve ? m_Outer.resolve(reference, wanted) : nullptr;
        if (!object) throw Error(Format("{0} cannot be resolved here", reference.Dump()));
        return object;
    }

    /// "id[/path][:Component]", where an object's name serves as its id.
    Object& ResolveLocal(std::string_view reference, const Type& wanted) const {
        // For "hero/arm:Collider" the path is "hero/arm" and the id "hero". Without a colon or
        // slash, `substr` takes the whole text.
        const std::string_view path = reference.substr(0, reference.find(':'));
        const std::string_view id = path.substr(0, path.find('/'));
        const auto& index = m_ById.contains(id) ? m_ById : m_ByName;
        const auto start = index.find(id);
        // Skips the id and its slash, so "hero/arm" leaves "arm". For plain "hero" the `min` gives
        // 4 instead of 5, and `Find` gets an empty path, which means the object's own transform.
        const Transform* node =
            start == index.end() ? nullptr
                                 : start->second->m_Transform->Find(path.substr(std::min(id.size() + 1, path.size())));
        if (!node) throw Error(Format("there is no object \"{0}\"", path));

        SceneObject& object = node->Owner();
        // A path shorter than the reference means that a component was named; otherwise the wanted
        // type decides.
        Object* found = path.size() < reference.size()     ? object.GetComponent(reference.substr(path.size() + 1))
                        : TypeOf<SceneObject>().Is(wanted) ? static_cast<Object*>(&object)
                                                           : object.GetComponent(wanted);
        if (!found || !found->GetType().Is(wanted))
            throw Error(Format("\"{0}\" gives no {1}", reference, wanted.Name()));
        return *found;
    }

    std::string m_Source;
    const JsonLoader& m_Outer;
    JsonLoader m_Loader;
    TextMap<SceneObject*> m_ById;
    TextMap<SceneObject*> m_ByName;
    std::vector<std::pair<Component*, const Json*>> m_Unfilled;
};

SceneObject& Template::Load(const Json& object, const std::string& source, const JsonLoader& loader) {
    return *ObjectBuilder(source, loader).Build({&object, 1}).front();
}

std::vector<SceneObject*> Template::LoadAll(const Json& objects, const std::string& source, const JsonLoader& loader) {
    return ObjectBuilder(source, loader).Build(objects.Items());
}

SceneObject& Instantiate(const SceneObject& original, Transform* parent) {
    return ObjectBuilder::Place(ObjectBuilder::Clone(original), parent);
}

SceneObject& Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
    SceneObject& copy = ObjectBuilder::Clone(original);
    // A world placement depends on the parent, so it is set after the move, yet before the copy is
    // switched on and its handlers run.
    return ObjectBuilder::Place(copy, parent, [&] {
        copy.GetTransform().SetPosition(position);
        copy.GetTransform().SetRotation(rotation);
    });
}

SceneObject& InstantiateInactive(const SceneObject& original, Transform* parent) {
    SceneObject& copy = ObjectBuilder::Clone(original);
    copy.SetActive(false);
    return ObjectBuilder::Place(copy, parent);
}

Component& InstantiateOwner(const Component& original, Transform* parent) {
    // The third component of the original has index 2, and so has its counterpart in the copy.
    const auto components = original.Owner().Components();
    const auto place = std::ranges::find(components, &original);
    if (place == components.end())
        throw Error(Format("{0} cannot be cloned, because it is destroyed", original.Place()));
    SceneObject& copy = ObjectBuilder::Clone(original.Owner());
    // Taken before `Place`, whose handlers may change the component list.
    Component& counterpart = *copy.Components()[place - components.begin()];
    ObjectBuilder::Place(copy, parent);
    return counterpart;
}

}  // namespace noxa
