// The material of an ImageEffect. It burns the picture away where the guide texture is darkest first.
#shader "Noxa/UI/Effect"
#queue Transparent
#property _MainTex texture white
#property _DissolveAmount float 0
#property _DissolveGuideTex texture white
#property _DissolveEdgeTex texture white
#property _DissolveEdgeColor color 1 1 1 1
#property _DissolveEdgeSoft float 4
#include "interface.glsl"

#pass UI
#blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
#zwrite Off
#cull Off
#fragment
uniform sampler2D _DissolveGuideTex, _DissolveEdgeTex;
uniform vec4 _DissolveEdgeColor, _TimeData;
uniform float _DissolveAmount, _DissolveEdgeSoft;

void main() {
    vec4 color = texture(_MainTex, vUv) * vColor;
#ifdef CUSTOM_UI_DISSOLVE
    // Stretched by the width of the edge, so that amount 0 leaves all of the picture and amount 1 none.
    float width = 1.0 / max(_DissolveEdgeSoft, 1.0);
    float left = (texture(_DissolveGuideTex, vUv).r + width - _DissolveAmount * (1.0 + width)) / width;
    vec4 edge = texture(_DissolveEdgeTex, vec2(left, _TimeData.y)) * _DissolveEdgeColor;
    color.rgb = mix(color.rgb, edge.rgb, edge.a * (1.0 - clamp(left, 0.0, 1.0)));
    color.a *= smoothstep(0.0, 0.2, left);
#endif
    fragColor = ClipCanvas(color);
}
