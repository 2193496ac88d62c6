#pragma once

#include <map>

#include "engine/core/object.h"
#include "engine/core/service.h"
#include "engine/nav/nav_graph.h"

namespace noxa {

/// The service behind `NavMesh`: the surfaces and links in force, each under the component that brought it.
class NavWorld {
public:
    struct Surface {
        ObjectRef owner;
        std::shared_ptr<const BakedNavMesh> mesh;
        std::optional<NavGraph> graph;  ///< Built by the first query after a change.
    };

    struct Found {
        const NavGraph* graph;  ///< Good until the next change.
        NavGraph::Spot spot;
        NavMeshHit hit;
    };

    /// Null, and a link that is not valid, remove the owner's.
    void SetSurface(const Object& owner, std::shared_ptr<const BakedNavMesh> mesh);
    void SetLink(const Object& owner, const OffMeshLinkData& link);

    const std::vector<Surface>& Surfaces() const { return m_Surfaces; }
    std::optional<Found> Nearest(Vector3 position, Vector3 reach, int areaMask);

    /// Grows with every change, so that an agent can tell that its path is out of date.
    uint64_t Revision() const { return m_Revision; }

private:
    const NavGraph& GraphOf(Surface& surface) const;

    std::vector<Surface> m_Surfaces;
    std::map<ObjectRef, OffMeshLinkData> m_Links;
    uint64_t m_Revision = 0;
};

}  // namespace noxa
