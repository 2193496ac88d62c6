// For what cannot be used at present.
#shader "Noxa/UI/Gray"
#queue Transparent
#property _MainTex texture white
#include "interface.glsl"

#pass UI
#blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
#zwrite Off
#cull Off
#fragment
void main() {
    vec4 color = texture(_MainTex, vUv) * vColor;
    fragColor = ClipCanvas(vec4(vec3(dot(color.rgb, vec3(0.3, 0.59, 0.11))), color.a));
}
