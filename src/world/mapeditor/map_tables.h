/*
 * Gives the rows of three editor tables typed accessors. Each accessor passes a column name and a
 * C++ type to the row's GetValue or SetValue, so the cell is the one source of the value and no
 * copy is kept in a member here. Map and character-kind rows have getters only, while unit rows
 * can also be written.
 */
#pragma once

#include "engine/scene/scene_object.h"
#include "world/mapeditor/config_table.h"

namespace noxa {

/// A map.
class ME_MapBaseConfigItem final : public ME_SingleConfigItem {
public:
    int Id() const { return GetValue<int>("Id"); }
    std::string SceneName() const { return GetValue<std::string>("Scene"); }
};

/// A kind of character.
class ME_NPCTypeConfigItem final : public ME_SingleConfigItem {
public:
    int Id() const { return GetValue<int>("Id"); }
    std::string Name() const { return GetValue<std::string>("Name"); }
    float Scale() const { return GetValue<float>("Scale"); }
    std::string ModelPath() const { return GetValue<std::string>("ModelPath"); }
    std::string ModelName() const { return GetValue<std::string>("ModelName"); }

    /// Its model, once the editor has loaded that.
    bool IsPrefabLoaded = false;
    // A plain member and not a cell: it is set directly, without SetValue, and has no column name.
    Ref<SceneObject> Prefab;
};

/// A character that is placed on a map.
class ME_NPCUnitConfigItem final : public ME_SingleConfigItem {
public:
    int Id() const { return GetValue<int>("Id"); }
    int MapId() const { return GetValue<int>("MapId"); }
    int TypeId() const { return GetValue<int>("TypeId"); }
    int GroupId() const { return GetValue<int>("GroupId"); }
    Vector3 Position() const { return GetValue<Vector3>("Position"); }
    // A cell of its own, not derived from the length of Patrols.
    int PatrolCount() const { return GetValue<int>("PatrolCount"); }
    // Returns the list by value, so changing the result leaves the row as it was; an edited list
    // goes back through SetPatrols.
    std::vector<Vector3> Patrols() const { return GetValue<std::vector<Vector3>>("Patrols"); }
    float Rotation() const { return GetValue<float>("Rotation"); }
    int ObstacleType() const { return GetValue<int>("ObstacleType"); }
    std::vector<Vector3> ObstacleBounds() const { return GetValue<std::vector<Vector3>>("ObstacleBounds"); }

    // The column name in a setter must equal the one in its getter. The names are plain strings,
    // so the compiler does not notice when the two differ.
    void SetId(int value) { SetValue("Id", value); }
    void SetMapId(int value) { SetValue("MapId", value); }
    void SetTypeId(int value) { SetValue("TypeId", value); }
    void SetGroupId(int value) { SetValue("GroupId", value); }
    void SetPosition(Vector3 value) { SetValue("Position", value); }
    void SetPatrolCount(int value) { SetValue("PatrolCount", value); }
    // Writes the points alone; a caller that adds or removes points sets PatrolCount separately.
    void SetPatrols(const std::vector<Vector3>& value) { SetValue("Patrols", value); }
    void SetRotation(float value) { SetValue("Rotation", value); }
    void SetObstacleType(int value) { SetValue("ObstacleType", value); }
    void SetObstacleBounds(const std::vector<Vector3>& value) { SetValue("ObstacleBounds", value); }
};

using ME_MapBaseConfig = ME_SingleConfig<ME_MapBaseConfigItem>;
using ME_NPCTypeConfig = ME_SingleConfig<ME_NPCTypeConfigItem>;
using ME_NPCUnitConfig = ME_SingleConfig<ME_NPCUnitConfigItem>;

}  // namespace noxa
