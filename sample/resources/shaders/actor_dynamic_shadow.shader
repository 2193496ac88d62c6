// The extra material of DynamicShadowPartner: the model, pressed along the light onto the height _BaseY.
#shader "NoxaShader/Actor/ActorDynamicShadow"
#queue Transparent-10
#property _ShadowColor color 0 0 0 0.5
#property _LightDir vector 0.3 -1 0.5 0
#property _BaseY float 0
#include "noxa/core.glsl"
uniform vec4 _ShadowColor, _LightDir;
uniform float _BaseY;

#pass Shadow
#blend SrcAlpha OneMinusSrcAlpha Zero One
#zwrite Off
#cull Off
#offset -1 -1
#stencil 128 NotEqual Replace 128 128
#vertex
void main() {
    vec3 world = ObjectToWorld(aPosition);
    vec2 slant = _LightDir.xz / max(abs(_LightDir.y), 0.01);
    world.xz += slant * max(world.y - _BaseY, 0.0);
    gl_Position = WorldToClip(vec3(world.x, _BaseY + 0.02, world.z));
}
#fragment
void main() { fragColor = _ShadowColor; }
