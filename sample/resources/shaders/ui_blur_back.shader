// For a UIBlurBack: a picture of the scene is opaque, whatever its alpha holds.
#shader "Noxa/UI/BlurBack"
#queue Transparent
#property _MainTex texture white
#include "interface.glsl"

#pass UI
#blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
#zwrite Off
#cull Off
#fragment
void main() { fragColor = ClipCanvas(vec4(texture(_MainTex, vUv).rgb, 1.0) * vColor); }
