#pragma once

#include "world/mapeditor/map_tables.h"

namespace noxa {

// What the map editor places in the scene that it edits. They only hold its state.

class NavMeshObstacle;
class ME_PatrolNode;

class ME_MapEditorRoot final : public Component {};

class ME_NPCGroup final : public Component {
public:
    static void Describe(TypeBuilder<ME_NPCGroup>& type);

    int Id = 0;
    bool Selected = false;
};

/// Stands for one row of a unit table.
class ME_NPCProxy final : public Component {
public:
    static void Describe(TypeBuilder<ME_NPCProxy>& type);

    bool IsError() const { return !Model || !OnNavMesh; }
    std::string DisplayName() const { return TypeConfig ? TypeConfig->Name() : "缺少配置"; }

    bool Selected = false;
    std::string UnitKey;
    Ref<SceneObject> Parent, Model, CircleNode, PatrolRoot;
    std::shared_ptr<ME_NPCUnitConfigItem> UnitConfig;
    std::shared_ptr<ME_NPCTypeConfigItem> TypeConfig;
    Ref<noxa::NavMeshObstacle> NavMeshObstacle;
    bool OnNavMesh = false;
    bool InLockMode = false;
    std::vector<Ref<ME_PatrolNode>> PatrolNodes;
};

class ME_PatrolNode final : public Component {
public:
    static void Describe(TypeBuilder<ME_PatrolNode>& type);

    Vector3 Position;
    Ref<ME_NPCProxy> NPCProxy;
};

}  // namespace noxa
