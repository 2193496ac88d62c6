#pragma once

#include "engine/scene/scene_object.h"

namespace noxa {

/// Makes an actor pickable. It stands beside the actor's collider, on the layer "Player"; the scripts fill it.
class ActorTag final : public Component {
public:
    static void Describe(TypeBuilder<ActorTag>& type) {
        type.Field("_actorType", &ActorTag::_actorType, Stored | Scripted)
            .Field("_actorTemplateID", &ActorTag::_actorTemplateID, Stored | Scripted)
            .Field("_actorID", &ActorTag::_actorID, Stored | Scripted)
            .Field("_actorID2", &ActorTag::_actorID2, Stored | Scripted);
    }

    int _actorType = 0;
    int _actorTemplateID = 0;
    int _actorID = 0;
    int _actorID2 = 0;
};

}  // namespace noxa
