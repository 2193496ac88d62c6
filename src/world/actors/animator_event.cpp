/*
 * Passes the events of animation clips on to Lua along two paths. The standard events go to fixed
 * functions of the scripts' `Actor` and carry the actor's key, while the custom ones go to
 * callbacks that scripts have set. The functions of both paths sit in one `Scripts` service shared
 * by all components, whereas the key and the custom parameters belong to each component. A
 * callback must therefore be set before its custom event can reach a script.
 */
#include "world/actors/animator_event.h"

#include "framework/lua/cached_lua_function.h"

namespace noxa {
namespace {

// The first six are bound to a script function by its path. The custom three start empty and are
// filled by the `AddCustom...` methods or through the names given in `Describe`.
struct Scripts {
    CachedLuaFunction event{"Actor.OnAnimatorEvent"};
    CachedLuaFunction sound{"Actor.OnAnimationSound"};
    CachedLuaFunction effect{"Actor.OnAnimationEffect"};
    CachedLuaFunction shaderEffect{"Actor.OnAnimationShaderEffect"};
    CachedLuaFunction materialEffect{"Actor.OnAnimationMatEffect"};
    CachedLuaFunction autoFlyEffect{"Actor.OnAnimationAutoFlyEffect"};
    Function customEvent;
    Function customSound;
    Function customEffect;
};

Scripts& TheScripts() {
    return Service<Scripts>();
}

}  // namespace

void AnimatorEvent::Describe(TypeBuilder<AnimatorEvent>& type) {
    using Self = AnimatorEvent;
    // Only `actorKey` is marked `Stored`; the three parameters are open to scripts but not stored.
    // The parameter of an `AddCustom...` call may be left out and is then null, which also
    // replaces an earlier one.
    type.Field("actorKey", &Self::actorKey, Stored | Scripted)
        .Field("luaCustomEventParam", &Self::luaCustomEventParam, Scripted)
        .Field("luaCustomSoundParam", &Self::luaCustomSoundParam, Scripted)
        .Field("luaCustomEffectParam", &Self::luaCustomEffectParam, Scripted)
        .Method("OnAnimationEvent", &Self::OnAnimationEvent, Scripted)
        .Method("OnAnimationSound", &Self::OnAnimationSound, Scripted)
        .Method("OnAnimationEffect", &Self::OnAnimationEffect, Scripted)
        .Method("OnAnimationShaderEffect", &Self::OnAnimationShaderEffect, Scripted)
        .Method("OnAnimationMatEffect", &Self::OnAnimationMatEffect, Scripted)
        .Method("OnAnimationAutoFlyEffect", &Self::OnAnimationAutoFlyEffect, Scripted)
        .Method("OnCustomAnimationEvent", &Self::OnCustomAnimationEvent, Scripted)
        .Method("OnCustomAnimationSound", &Self::OnCustomAnimationSound, Scripted)
        .Method("OnCustomAnimationEffect", &Self::OnCustomAnimationEffect, Scripted)
        .Method("AddCustomAnimEventCallBack", &Self::AddCustomAnimEventCallBack, Scripted).Defaults(nullptr)
        .Method("AddCustomAnimSoundCallBack", &Self::AddCustomAnimSoundCallBack, Scripted).Defaults(nullptr)
        .Method("AddCustomAnimEffectCallBack", &Self::AddCustomAnimEffectCallBack, Scripted).Defaults(nullptr);
    // These names lead to the shared service, not to a field of the component, so a change made
    // through them counts for all components.
    DescribeKeptFunction<Scripts, &Scripts::event>(type, "luaFunc");
    DescribeKeptFunction<Scripts, &Scripts::sound>(type, "luaFuncSound");
    DescribeKeptFunction<Scripts, &Scripts::effect>(type, "luaFuncEffect");
    DescribeKeptFunction<Scripts, &Scripts::shaderEffect>(type, "luaFuncShaderEffect");
    DescribeKeptFunction<Scripts, &Scripts::materialEffect>(type, "luaFuncMatEffect");
    DescribeKeptFunction<Scripts, &Scripts::autoFlyEffect>(type, "luaFuncAutoFlyEffect");
    DescribeKeptFunction<Scripts, &Scripts::customEvent>(type, "luaCustomFunc");
    DescribeKeptFunction<Scripts, &Scripts::customSound>(type, "luaCustomFuncSound");
    DescribeKeptFunction<Scripts, &Scripts::customEffect>(type, "luaCustomFuncEffect");
}

// An event "hit" on the object "body" with the key "a1" calls `Actor.OnAnimatorEvent` with "a1",
// "hit" and "body". The five below differ only in the function and in passing a number.
void AnimatorEvent::OnAnimationEvent(const std::string& text) { TheScripts().event(actorKey, text, Name()); }
void AnimatorEvent::OnAnimationSound(int soundId) { TheScripts().sound(actorKey, soundId, Name()); }
void AnimatorEvent::OnAnimationEffect(int effectId) { TheScripts().effect(actorKey, effectId, Name()); }
void AnimatorEvent::OnAnimationShaderEffect(int effectId) { TheScripts().shaderEffect(actorKey, effectId, Name()); }
void AnimatorEvent::OnAnimationMatEffect(int effectType) { TheScripts().materialEffect(actorKey, effectType, Name()); }
void AnimatorEvent::OnAnimationAutoFlyEffect(int effectType) { TheScripts().autoFlyEffect(actorKey, effectType, Name()); }
// The custom events carry no actor key: the argument comes first and this component's own
// parameter last, so a script has to tell actors apart by the name or the parameter.
void AnimatorEvent::OnCustomAnimationEvent(const std::string& text) { TheScripts().customEvent(text, Name(), luaCustomEventParam); }
void AnimatorEvent::OnCustomAnimationSound(int soundId) { TheScripts().customSound(soundId, Name(), luaCustomSoundParam); }
void AnimatorEvent::OnCustomAnimationEffect(int effectId) { TheScripts().customEffect(effectId, Name(), luaCustomEffectParam); }

// The callback is replaced for everyone, but the parameter only here. If A adds f with 1 and B
// then adds g with 2, an event on A calls g with 1.
void AnimatorEvent::AddCustomAnimEventCallBack(Function callback, Value param) {
    TheScripts().customEvent = std::move(callback);
    luaCustomEventParam = std::move(param);
}

// Sound has its own slot, so this leaves the event and effect callbacks as they are.
void AnimatorEvent::AddCustomAnimSoundCallBack(Function callback, Value param) {
    TheScripts().customSound = std::move(callback);
    luaCustomSoundParam = std::move(param);
}

void AnimatorEvent::AddCustomAnimEffectCallBack(Function callback, Value param) {
    TheScripts().customEffect = std::move(callback);
    luaCustomEffectParam = std::move(param);
}

}  // namespace noxa
