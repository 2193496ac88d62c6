// Heat haze: it shows what is behind it, shifted by its texture's red and green. Cameras do not draw it themselves.
#shader "NoxaShader/Effect/Distortion"
#queue Transparent
#property _MainTex texture white
#property _Strength float 0.03
#property _Speed vector 0 0.3 0 0
#include "world.glsl"
uniform sampler2D _MainTex, _DistortionSource;
uniform vec4 _MainTex_ST, _Speed;
uniform float _Strength;

#pass Distortion
#tag Distortion
#zwrite Off
#cull Off
varying vec2 vUv;
varying float vOpacity;
#vertex
void main() { vUv = aUv0.xy; vOpacity = aColor.a; gl_Position = ObjectToClip(aPosition); }
#fragment
void main() {
    vec2 shift = texture(_MainTex, vUv * _MainTex_ST.xy + _MainTex_ST.zw - _Speed.xy * g_time).rg * 2.0 - 1.0;
    float inside = 1.0 - smoothstep(0.3, 0.5, distance(vUv, vec2(0.5)));
    fragColor = texture(_DistortionSource, gl_FragCoord.xy * noxa_ScreenSize.zw + shift * _Strength * inside * vOpacity * Environment().w);
}
