#pragma once

#include <string>

#include "engine/reflect/function.h"
#include "engine/scene/scene_object.h"

namespace noxa {

/// Hands the events of an actor's clips to the scripts' `Actor`, as (actor key, the event's argument, object name).
class AnimatorEvent final : public Component {
public:
    static void Describe(TypeBuilder<AnimatorEvent>& type);

    void OnAnimationEvent(const std::string& text);
    void OnAnimationSound(int soundId);
    void OnAnimationEffect(int effectId);
    void OnAnimationShaderEffect(int effectId);
    void OnAnimationMatEffect(int effectType);
    void OnAnimationAutoFlyEffect(int effectType);

    /// These call a custom callback with (the event's argument, object name, this component's parameter).
    void OnCustomAnimationEvent(const std::string& text);
    void OnCustomAnimationSound(int soundId);
    void OnCustomAnimationEffect(int effectId);

    /// There is one callback of each kind for all components; the parameter is this component's own.
    void AddCustomAnimEventCallBack(Function callback, Value param);
    void AddCustomAnimSoundCallBack(Function callback, Value param);
    void AddCustomAnimEffectCallBack(Function callback, Value param);

    std::string actorKey;
    Value luaCustomEventParam;
    Value luaCustomSoundParam;
    Value luaCustomEffectParam;
};

}  // namespace noxa
