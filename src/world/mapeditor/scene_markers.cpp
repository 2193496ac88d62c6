/*
 * Describes the fields of the editor's scene components to the reflection system, each under a
 * text name and marked Stored. The names are separate strings, so renaming a member does not
 * rename its described field.
 */
#include "world/mapeditor/scene_markers.h"

#include "engine/nav/nav_mesh_obstacle.h"

namespace noxa {

void ME_NPCGroup::Describe(TypeBuilder<ME_NPCGroup>& type) {
    type.Field("Id", &ME_NPCGroup::Id, Stored).Field("Selected", &ME_NPCGroup::Selected, Stored);
}

void ME_NPCProxy::Describe(TypeBuilder<ME_NPCProxy>& type) {
    using Self = ME_NPCProxy;
    // UnitConfig and TypeConfig are not described, so a proxy known only by its described fields
    // has UnitKey but no row pointers. DisplayName then shows its fallback text.
    type
        .Field("Selected", &Self::Selected, Stored)
        .Field("UnitKey", &Self::UnitKey, Stored)
        .Field("Parent", &Self::Parent, Stored)
        .Field("Model", &Self::Model, Stored)
        .Field("CircleNode", &Self::CircleNode, Stored)
        .Field("PatrolRoot", &Self::PatrolRoot, Stored)
        .Field("NavMeshObstacle", &Self::NavMeshObstacle, Stored)
        .Field("OnNavMesh", &Self::OnNavMesh, Stored)
        .Field("InLockMode", &Self::InLockMode, Stored)
        .Field("PatrolNodes", &Self::PatrolNodes, Stored);
}

void ME_PatrolNode::Describe(TypeBuilder<ME_PatrolNode>& type) {
    type.Field("Position", &ME_PatrolNode::Position, Stored).Field("NPCProxy", &ME_PatrolNode::NPCProxy, Stored);
}

}  // namespace noxa
