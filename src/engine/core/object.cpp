/*
 * Tracks every live object and takes it through destruction in stages. `Destroy` only queues a
 * request; `DestroyImmediate` disposes of the object, empties its handles and sets it aside;
 * `EndFrame` carries out due requests and then frees the memory. The lists are shared and have no
 * lock, so this work belongs on one thread.
 */
#include "engine/core/object.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/reflect/type_builder.h"

namespace noxa {
namespace {

struct Table {
    struct Doomed {
        Ref<Object> object;
        float time;
    };

    std::vector<Object*> live;
    std::vector<Doomed> doomed;
    std::vector<Object*> dead;
    int32_t lastId = 0;
};

// Never destroyed, so that it does not matter when statics are.
Table& Objects() {
    static Table& table = *new Table;
    return table;
}

}  // namespace

void detail::ReleaseAnchor(Anchor* anchor) noexcept {
    // `acq_rel` makes the other holders' earlier writes visible to the thread that drops the last
    // hold and deletes.
    if (anchor->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete anchor;
}

void detail::ThrowEmptyRef(bool destroyed, const std::type_info& pointerType) {
    std::string name = ReadableTypeName(pointerType);
    // Drops the `*` that ends the name of the pointer type.
    name.pop_back();
    throw Error(Format(destroyed ? "The {0} has been destroyed" : "The reference to a {0} is not set", name));
}

void Object::Describe(TypeBuilder<Object>& type) {
    type.Property("name", &Object::Name, &Object::SetName, Scripted)
        .Method("GetInstanceID", &Object::InstanceId, Scripted)
        .Method("GetType", &Object::GetType, Scripted)
        .Static("IsAlive", [](Ref<Object> object) { return static_cast<bool>(object); }, Scripted)
        .Static("Destroy", [](Ref<Object> object, float delay) { if (object) object->Destroy(delay); }, Scripted)
        .Defaults(0.f)
        .Static("DestroyImmediate", [](Ref<Object> object) { if (object) object->DestroyImmediate(); }, Scripted);
}

// The anchor starts with one holder, the object itself. Ids run -1, -2, -3 and so on, and the slot
// is the index that `push_back` is about to fill.
Object::Object() : m_Anchor(new detail::Anchor{this, 1, --Objects().lastId}), m_Slot(Objects().live.size()) {
    Objects().live.push_back(this);
}

Object::~Object() {
    // Still alive only if a derived constructor threw.
    if (IsAlive()) ObjectTable::Remove(*this);
    detail::ReleaseAnchor(m_Anchor);
}

void Object::Destroy(float delay) {
    // Requests may pile up for one object; the first to fall due destroys it. Without a delay the
    // time is -1, due at the next `EndFrame`.
    if (!m_Dying) Objects().doomed.push_back({this, delay > 0 ? Time::Now() + delay : -1});
}

void Object::DestroyImmediate() {
    // The flag is set before `Dispose`, so a handler that destroys this object again returns at
    // once. `Dispose` comes before `Remove` because handles must still reach the object, and an
    // exception from it is logged so that removal still happens.
    if (std::exchange(m_Dying, true)) return;
    RunLogged([this] { Dispose(); });
    ObjectTable::Remove(*this);
    Objects().dead.push_back(this);
}

void Object::TakeIdentityOf(Object& other) {
    // After the swap `other` holds this object's former anchor, which `Remove` then empties:
    // handles made to this object before the call read as destroyed.
    std::swap(m_Anchor, other.m_Anchor);
    m_Anchor->target = this;
    other.m_Dying = true;
    ObjectTable::Remove(other);
    Objects().dead.push_back(&other);
}

size_t ObjectTable::LiveCount() {
    return Objects().live.size();
}

std::vector<Ref<Object>> ObjectTable::All() {
    std::vector<Ref<Object>> all(Objects().live.begin(), Objects().live.end());
    // Removal shuffles the live list, so age has to come from the ids. Handles order by descending
    // id, which puts -1 before -2.
    std::sort(all.begin(), all.end());
    return all;
}

void ObjectTable::Remove(Object& object) {
    object.m_Anchor->target.store(nullptr, std::memory_order_relaxed);
    std::vector<Object*>& live = Objects().live;
    // Fills the gap with the last object, so removal takes constant time. Removing slot 0 of three
    // moves the object in slot 2 to slot 0 and must update its `m_Slot`, or its own removal would
    // hit the wrong entry.
    live[object.m_Slot] = live.back();
    live.back()->m_Slot = object.m_Slot;
    live.pop_back();
}

void ObjectTable::EndFrame() {
    // By index: destruction handlers add to the list, and what they destroy goes in this frame too.
    auto& doomed = Objects().doomed;
    for (size_t i = 0; i < doomed.size(); ++i) {
        if (doomed[i].object && doomed[i].time <= Time::Now()) doomed[i].object->DestroyImmediate();
    }
    // Entries whose object is gone are dropped, however it was destroyed; those still waiting
    // stay.
    std::erase_if(doomed, [](const Table::Doomed& entry) { return !entry.object; });

    auto& dead = Objects().dead;
    // By index as well, because a destructor that destroys another object lengthens this list.
    for (size_t i = 0; i < dead.size(); ++i) delete dead[i];
    dead.clear();
}

void ObjectTable::DestroyAll() {
    // Repeats because disposing may create new objects. The handles from `All` read as empty for
    // objects that an earlier one took along.
    while (LiveCount() > 0) {
        for (const Ref<Object>& object : All()) {
            if (object) object->DestroyImmediate();
        }
    }
}

}  // namespace noxa
