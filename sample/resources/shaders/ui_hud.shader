// Name plates and bars, which no scenery hides.
#shader "Noxa/UI/Hud"
#queue Transparent
#property _MainTex texture white
#include "interface.glsl"

#pass UI
#blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
#ztest Off
#zwrite Off
#cull Off
#fragment
void main() { fragColor = ClipCanvas(texture(_MainTex, vUv) * vColor); }
