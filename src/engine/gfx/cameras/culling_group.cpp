/*
 * Tells listeners when watched spheres enter or leave a camera's view or change their distance
 * band. Each group registers a shared handle to itself, and `UpdateAll` runs the groups whose
 * target is the given camera. `Update` compares every sphere with its recorded state; the number
 * of those states, not the caller's span, is the number of spheres watched.
 */
#include "engine/gfx/cameras/culling_group.h"

#include "engine/core/pool.h"
#include "engine/core/service.h"
#include "engine/scene/scene_object.h"

namespace noxa {
namespace {

struct Groups {
    std::vector<std::shared_ptr<CullingGroup*>> all;
};

}  // namespace

CullingGroup::CullingGroup() : m_Self(std::make_shared<CullingGroup*>(this)) {
    Service<Groups>().all.push_back(m_Self);
}

CullingGroup::~CullingGroup() {
    *m_Self = nullptr;
    // Copies of the handle may outlive this, so it is emptied first. Without the service there is
    // no list to leave.
    if (Groups* groups = FindService<Groups>()) std::erase(groups->all, m_Self);
}

void CullingGroup::UpdateAll(const Camera& camera) {
    ScratchList<std::shared_ptr<CullingGroup*>> groups;
    // Works on a copy, since a listener may create or destroy groups and so change the list.
    groups.assign(Service<Groups>().all.begin(), Service<Groups>().all.end());
    for (const auto& self : groups) {
        if (CullingGroup* group = *self; group && group->targetCamera == &camera) group->Update(camera);
    }
}

void CullingGroup::Update(const Camera& camera) {
    const Frustum frustum = camera.GetFrustum();
    const Vector3 origin = distanceReference ? distanceReference->Position()
                                             : distanceReferencePoint.value_or(camera.GetTransform().Position());
    // A listener may change the group in any way, so each turn reads it anew.
    const std::shared_ptr<CullingGroup*> self = m_Self;
    // `*self` must be tested first: once it is null, the other members are gone.
    for (size_t index = 0; *self && enabled && index < m_States.size(); ++index) {
        const BoundingSphere& sphere = m_Spheres[index];
        const float distance = glm::distance(origin, sphere.position) - (distanceToCentre ? 0 : sphere.radius);
        const int beyond = static_cast<int>(m_Bounds.size());
        // With bounds 10 and 20, a distance of 5 gives band 0, 10 gives 1 and 25 gives 2.
        const int band = static_cast<int>(std::ranges::upper_bound(m_Bounds, distance) - m_Bounds.begin());
        const bool visible = frustum.Intersects(sphere.position, sphere.radius);

        // Stored before the listener runs, so `IsVisible` and `Band` already answer with the new
        // state there.
        const State now{true, visible, band}, before = std::exchange(m_States[index], now);
        if (now == before) continue;
        const CullingChange change{static_cast<int>(index), visible, before.visible, band,
                                   before.reported ? before.band : beyond};
        RunLogged([&] { onStateChanged(change); }, "A culling group's listener");
    }
}

void CullingGroup::SetSpheres(std::span<BoundingSphere> spheres) {
    m_Spheres = spheres;
    // Slots that were already watched keep their state, even if they now hold other spheres.
    m_States.resize(spheres.size());
}

void CullingGroup::SetSphereCount(int count) {
    if (count < 0 || static_cast<size_t>(count) > m_Spheres.size()) {
        throw Error(Format("A culling group of {0} spheres cannot watch {1}", m_Spheres.size(), count));
    }
    m_States.resize(count);
}

void CullingGroup::EraseSwapBack(int index) {
    const size_t slot = CheckedIndex(index);
    // Writes into the caller's own array, so data kept beside it must be moved alike.
    m_Spheres[slot] = m_Spheres[m_States.size() - 1];
    m_States[slot] = m_States.back();
    m_States.pop_back();
}

void CullingGroup::SetBandBounds(std::span<const float> distances) {
    m_Bounds.assign(distances.begin(), distances.end());
    // Visibility is kept, so the next report still has a true `wasVisible`.
    for (State& state : m_States) state.reported = false;
}

bool CullingGroup::IsVisible(int index) const {
    return m_States[CheckedIndex(index)].visible;
}

int CullingGroup::Band(int index) const {
    return m_States[CheckedIndex(index)].band;
}

size_t CullingGroup::CheckedIndex(int index) const {
    if (index < 0 || index >= SphereCount()) throw Error(Format("The culling group watches no sphere {0}", index));
    return index;
}

}  // namespace noxa
