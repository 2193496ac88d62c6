#include "engine/nav/off_mesh_link.h"

#include "engine/nav/nav_world.h"
#include "engine/scene/scene_object.h"

namespace noxa {

void OffMeshLink::Describe(TypeBuilder<OffMeshLink>& type) {
    type.Field("startTransform", &OffMeshLink::startTransform, Stored | Scripted)
        .Field("endTransform", &OffMeshLink::endTransform, Stored | Scripted)
        .Field("biDirectional", &OffMeshLink::biDirectional, Stored | Scripted)
        .Field("area", &OffMeshLink::area, Stored | Scripted)
        .Property("activated", &OffMeshLink::Activated, &OffMeshLink::SetActivated, Stored | Scripted)
        .Method("UpdatePositions", &OffMeshLink::UpdatePositions, Scripted);
}

void OffMeshLink::SetActivated(bool activated) {
    if (std::exchange(m_Activated, activated) != activated) Publish();
}

void OffMeshLink::UpdatePositions() {
    m_Link = {};
    if (startTransform && endTransform) {
        m_Link = {true, startTransform->Position(), endTransform->Position(),
                  Clamp(area, 0, BakedNavMesh::kAreaCount - 1), biDirectional};
    }
    Publish();
}

void OffMeshLink::Publish() {
    Service<NavWorld>().SetLink(*this, m_Activated && IsActiveAndEnabled() ? m_Link : OffMeshLinkData{});
}

}  // namespace noxa
