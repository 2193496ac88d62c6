// Props at the high tier.
#shader "QLV_Shaders/Scene/WuJian/CubeMap_WuJian"
#property _MainTex texture white
#property _Color color 1 1 1 1
#property _EmissionColor color 0 0 0 1
#property _Cutoff float 0.5
#property _Cull float 2
#property _CameraCrossFade float 1
#fade _CameraCrossFade
#property _Smoothness float 0.15
#property _Reflectivity float 0.1
#define PIXEL_LIGHT
#define WEATHER
#define GLOSS
#include "scenery.glsl"

#pass Lit
#cull [_Cull]
