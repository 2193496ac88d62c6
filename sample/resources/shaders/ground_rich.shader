// The ground at the high tier, which the weather reaches and a MirrorReflection can polish.
#shader "QLV_Shaders/Scene/DiBiao/DiBiao_LightCtrl"
#property _MainTex texture white
#property _Color color 1 1 1 1
#property _EmissionColor color 0 0 0 1
#property _Smoothness float 0
#property _Reflectivity float 0
#define PIXEL_LIGHT
#define WEATHER
#define GLOSS
#define NEVER_FADES
#include "scenery.glsl"

#pass Lit
