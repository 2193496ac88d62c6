// Props at the low and middle tiers: fog and skill lights per vertex, and no shadows on them.
#shader "QLV_Shaders/Scene/WuJian/WuJian Lit(VF)"
#property _MainTex texture white
#property _Color color 1 1 1 1
#property _EmissionColor color 0 0 0 1
#property _Cutoff float 0.5
#property _Cull float 2
#property _CameraCrossFade float 1
#fade _CameraCrossFade
#include "scenery.glsl"

#pass Lit
#cull [_Cull]
