// The ground at the low and middle tiers. Its triangles are too large for light per vertex.
#shader "QLV_Shaders/Scene/DiBiao/DiBiao Lit"
#property _MainTex texture white
#property _Color color 1 1 1 1
#property _EmissionColor color 0 0 0 1
#define PIXEL_LIGHT
#define NEVER_FADES
#include "scenery.glsl"

#pass Lit
