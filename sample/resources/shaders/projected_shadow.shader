// For the projector of a ShadowScript rig, whose camera clears to transparent: it darkens where that saw something.
#shader "NoxaShader/Scene/ProjectedShadow"
#queue Transparent
#property _MainTex texture black
#property _Color color 0 0 0 0.5
#include "noxa/core.glsl"
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform mat4 noxa_WorldToProjector;

#pass Shadow
#blend SrcAlpha OneMinusSrcAlpha Zero One
#zwrite Off
#offset -1 -1
varying vec4 vOnSlide;
#vertex
void main() {
    vOnSlide = noxa_WorldToProjector * vec4(ObjectToWorld(aPosition), 1.0);
    gl_Position = ObjectToClip(aPosition);
}
#fragment
void main() {
    vec3 at = vOnSlide.xyz / vOnSlide.w;
    fragColor = vec4(_Color.rgb, _Color.a * texture(_MainTex, at.xy).a);
    if (vOnSlide.w <= 0.0 || at != clamp(at, 0.0, 1.0)) discard;
}
