// What CameraOcclusionTranslucency gives to scenery that is in the way.
#shader "Noxa/Transparent/Diffuse"
#queue Transparent
#property _MainTex texture white
#property _Color color 1 1 1 1
#define NEVER_FADES
#include "scenery.glsl"

#pass Lit
#blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
#zwrite Off
