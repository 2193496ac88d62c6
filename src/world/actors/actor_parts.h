#pragma once

#include "engine/math/color.h"
#include "engine/scene/scene_object.h"

namespace noxa {

struct CombineSkinnedManager {
    static void Describe(TypeBuilder<CombineSkinnedManager>& type);

    /// Binds a body part's first skinned mesh to the active bones of the same names in a skeleton. A bone that the
    /// skeleton lacks is left empty.
    static void CombineObject(Ref<SceneObject> skeleton, Ref<SceneObject> newPart);
};

/// Marks a body part, and gives it a flat shadow while the actor is shown in the interface.
class ActorPartType final : public Component {
public:
    static void Describe(TypeBuilder<ActorPartType>& type);

    void SetShowUIShadow(bool show, Ref<Transform> baseTrans, Vector3 lightDir, Color shadowColor);
    /// Adds, refreshes or removes the shadow, by the fields below.
    void UpdateShadowPartner();

    int _partType = 0;
    bool _showUIShadow = false;
    Ref<Transform> _baseTrans;
    Vector3 _lightDir;
    Color _shadowColor = Color::clear;
};

/// References into an actor's model, for the scripts.
class ActorObjectList final : public Component {
public:
    static void Describe(TypeBuilder<ActorObjectList>& type);

    Ref<SceneObject> weaponTrail1;
};

}  // namespace noxa
