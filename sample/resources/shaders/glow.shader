// Light that effects add to the picture. Its second pass tells the bloom how much of it glows.
#shader "NoxaShader/Effect/Glow"
#queue Transparent
#property _MainTex texture white
#property _TintColor color 1 1 1 1
#property _BloomFactor float 1
#property _SrcBlend float 5
#property _DstBlend float 1
#property _SrcBlendAlpha float 0
#property _DstBlendAlpha float 1
#include "world.glsl"
#include "panel_clip.glsl"
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST, _TintColor;
uniform float _BloomFactor;
varying vec2 vUv;
varying vec3 vWorld;
varying vec4 vColor;

#ifdef VERTEX
void main() {
    vUv = aUv0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    vColor = aColor * _TintColor;
    vWorld = ObjectToWorld(aPosition);
    vColor.a *= 1.0 - WorldFog(vWorld).a;
    gl_Position = WorldToClip(vWorld);
}
#endif

#pass Glow
#blend [_SrcBlend] [_DstBlend] [_SrcBlendAlpha] [_DstBlendAlpha]
#zwrite Off
#cull Off
#fragment
void main() {
    ClipToPanel(vWorld);
    fragColor = texture(_MainTex, vUv) * vColor;
}

#pass BloomFactor
#tag BloomFactor
#blend One One
#zwrite Off
#cull Off
#fragment
void main() { fragColor = vec4(texture(_MainTex, vUv).a * vColor.a * _BloomFactor, 0.0, 0.0, 0.0); }
