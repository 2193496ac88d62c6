// Laid over an actor by a mesh effect: a glow that is strongest where the surface turns away.
#shader "NoxaShader/Effect/Aura"
#queue Transparent
#property _TintColor color 1 1 1 0.3
#property _RimColor color 1 1 1 1
#include "noxa/core.glsl"
uniform vec4 _TintColor, _RimColor;

#pass Aura
#blend SrcAlpha One Zero One
#zwrite Off
#offset -1 -1
varying float vRim;
#vertex
void main() {
    vec3 toEye = normalize(noxa_CameraPosition.xyz - ObjectToWorld(aPosition));
    vRim = 1.0 - abs(dot(normalize(NormalToWorld(aNormal)), toEye));
    gl_Position = ObjectToClip(aPosition);
}
#fragment
void main() { fragColor = mix(_TintColor, _RimColor, vRim * vRim); }
