// Cuts a whole texture, such as a portrait, to a circle.
#shader "Noxa/UI/CircleMask"
#queue Transparent
#property _MainTex texture white
#include "interface.glsl"

#pass UI
#blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
#zwrite Off
#cull Off
#fragment
void main() {
    float radius = distance(vUv, vec2(0.5));
    vec4 color = texture(_MainTex, vUv) * vColor;
    fragColor = ClipCanvas(vec4(color.rgb, color.a * clamp((0.5 - radius) / max(fwidth(radius), 0.0001), 0.0, 1.0)));
}
