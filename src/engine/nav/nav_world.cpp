#include "engine/nav/nav_world.h"

namespace noxa {

void NavWorld::SetSurface(const Object& owner, std::shared_ptr<const BakedNavMesh> mesh) {
    std::erase_if(m_Surfaces, [&](const Surface& surface) { return surface.owner.Id() == owner.InstanceId(); });
    if (mesh) m_Surfaces.push_back({ObjectRef(&owner), std::move(mesh)});
    ++m_Revision;
}

void NavWorld::SetLink(const Object& owner, const OffMeshLinkData& link) {
    if (link.valid) {
        m_Links[ObjectRef(&owner)] = link;
    } else if (m_Links.erase(ObjectRef(&owner)) == 0) {
        return;
    }
    for (Surface& surface : m_Surfaces) surface.graph.reset();
    ++m_Revision;
}

std::optional<NavWorld::Found> NavWorld::Nearest(Vector3 position, Vector3 reach, int areaMask) {
    std::optional<Found> best;
    for (Surface& surface : m_Surfaces) {
        const NavGraph& graph = GraphOf(surface);
        const auto spot = graph.Locate(position, reach, areaMask);
        if (!spot) continue;
        const NavMeshHit hit = graph.HitAt(position, *spot);
        if (!best || hit.distance < best->hit.distance) best = Found{&graph, *spot, hit};
    }
    return best;
}

const NavGraph& NavWorld::GraphOf(Surface& surface) const {
    if (!surface.graph) {
        std::vector<OffMeshLinkData> links;
        for (const auto& [owner, link] : m_Links) links.push_back(link);
        surface.graph.emplace(*surface.mesh, links);
    }
    return *surface.graph;
}

}  // namespace noxa
