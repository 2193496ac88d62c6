/*
 * Watches one bounding sphere for each actor and tells the scripts when its visibility or distance
 * band changes. The slot ties the parts together: an actor's index in `m_Actors` is also its index
 * in `m_Spheres` and in the culling group. Adding fills the next slot, removing moves the last one
 * into the gap, and `Update` copies the actors' positions into the spheres. The group answers with
 * a slot, which `OnStateChanged` turns into the id that scripts know.
 */
#include "world/actors/culling_group_manager.h"

#include <algorithm>

#include "framework/lua/cached_lua_function.h"

namespace noxa {
namespace {

struct Shared {
    Ref<CullingGroupManager> instance;
    CachedLuaFunction onInvisible{"ActorManager.OnCullingGroupInvisible"};
    CachedLuaFunction onVisible{"ActorManager.OnCullingGroupVisible"};
    CachedLuaFunction onDistanceChanged{"ActorManager.OnCullingGroupDistanceChanged"};
};

}  // namespace

void CullingGroupManager::Describe(TypeBuilder<CullingGroupManager>& type) {
    using Self = CullingGroupManager;
    type.Field("distances", &Self::distances, Stored | Scripted)
        .StaticProperty("Instance", &Self::Instance, Scripted)
        // Scripts may assign it, but it always reads as the main camera.
        .StaticProperty("ViewCamera", &Camera::Main, [](Ref<Camera>) {}, Scripted)
        .Method("AddToCullingGroup", &Self::AddToCullingGroup, Scripted)
        .Method("RemoveSingleCulling", &Self::RemoveSingleCulling, Scripted)
        .Method("StopCulling", &Self::StopCulling, Scripted)
        .Method("EnableCulling", [](Self&) { EnableCulling(); }, Scripted)
        .Method("DisableCulling", [](Self&) { DisableCulling(); }, Scripted)
        .Method("SetDistanceReferencePoint", &Self::SetDistanceReferencePoint, Scripted);
    DescribeKeptFunction<Shared, &Shared::onInvisible>(type, "luaFuncOnCullingGroupInvisible");
    DescribeKeptFunction<Shared, &Shared::onVisible>(type, "luaFuncOnCullingGroupVisible");
    DescribeKeptFunction<Shared, &Shared::onDistanceChanged>(type, "luaFuncOnCullingGroupDistanceChanged");
}

Ref<CullingGroupManager> CullingGroupManager::Instance() { return Service<Shared>().instance; }

void CullingGroupManager::EnableCulling() {
    if (Instance()) Instance()->SetEnabled(true);
}

void CullingGroupManager::DisableCulling() {
    if (Instance()) Instance()->SetEnabled(false);
}

void CullingGroupManager::OnCreate() {
    // A further manager still gets a group of its own, but the static calls go to the first.
    if (!Instance()) Service<Shared>().instance = this;
    // The spheres get their full size before the group is given them, and adding an actor only
    // overwrites an element, so the vector never has to move.
    m_Spheres.resize(MAX_SPHERE_COUNT);
    m_Actors.reserve(MAX_SPHERE_COUNT);
    // Sorted before the group reads them, so that neighbouring values enclose a band: with the
    // defaults, a distance of 21 lies between 20 and 22.
    std::ranges::sort(distances);

    m_Group.emplace();
    m_Group->enabled = false;
    m_Group->distanceToCentre = true;  // An actor's band is its position's distance, whatever radius it was given.
    m_Group->targetCamera = Camera::Main();
    m_Group->SetSpheres(m_Spheres);
    m_Group->SetSphereCount(0);
    m_Group->SetBandBounds(distances);
    m_Group->onStateChanged = [this](CullingChange change) { OnStateChanged(change); };
}

int CullingGroupManager::AddToCullingGroup(Ref<Transform> root, float radius) {
    // Written as a negated test so that a NaN radius is refused too. The size test keeps the next
    // slot inside the fixed array.
    if (!m_Group || !root || !(radius > 0) || m_Actors.size() == MAX_SPHERE_COUNT) return -1;
    // The sphere is filled in before the count rises, so the group never counts a slot that still
    // holds old data.
    m_Spheres[m_Actors.size()] = {root->Position(), radius};
    m_Actors.push_back({m_NextId, std::move(root)});
    m_Group->SetSphereCount(static_cast<int>(m_Actors.size()));
    return m_NextId++;
}

void CullingGroupManager::RemoveSingleCulling(int id) {
    const auto actor = std::ranges::find(m_Actors, id, &Actor::id);
    if (actor == m_Actors.end() || !m_Group) return;
    // The group and the list must make the same move, or slots would point to the wrong actors.
    // Removing A from A, B, C leaves C, B in both.
    m_Group->EraseSwapBack(static_cast<int>(actor - m_Actors.begin()));
    *actor = m_Actors.back();
    m_Actors.pop_back();
}

void CullingGroupManager::StopCulling() {
    // The id counter is not reset, so an id from before cannot match an actor that is added later.
    m_Actors.clear();
    if (m_Group) m_Group->SetSphereCount(0);
    DisableCulling();
}

void CullingGroupManager::SetDistanceReferencePoint(Ref<Transform> point) {
    // A null point is ignored, so the reference cannot be cleared this way.
    if (m_Group && point) m_Group->distanceReference = std::move(point);
}

void CullingGroupManager::Update() {
    // The main camera may have been missing on creation or have gone since, so it is looked up
    // until there is one.
    if (!m_Group->targetCamera) m_Group->targetCamera = Camera::Main();
    for (size_t slot = 0; slot < m_Actors.size(); ++slot) {
        if (const Transform* root = m_Actors[slot].root.Get()) m_Spheres[slot].position = root->Position();
    }
}

void CullingGroupManager::OnStateChanged(CullingChange change) {
    // The id is copied before any script runs, because a script may remove the actor and the slot
    // may then hold another one or none.
    const int id = m_Actors[change.index].id;
    const auto report = [&](CachedLuaFunction& script) {
        script(id, change.band, change.HasBecomeInvisible(), change.HasBecomeVisible(), change.index, change.isVisible,
               change.previousBand, change.wasVisible);
    };
    Shared& scripts = Service<Shared>();
    // One change can make two calls: an actor that leaves the view and moves from band 1 to 2 is
    // reported as invisible and then as changed in distance, with the same id.
    if (change.HasBecomeInvisible()) report(scripts.onInvisible);
    if (change.HasBecomeVisible()) report(scripts.onVisible);
    if (change.band != change.previousBand) report(scripts.onDistanceChanged);
}

}  // namespace noxa
