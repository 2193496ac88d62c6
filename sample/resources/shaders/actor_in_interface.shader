#shader "UI/Models/EnvCubeMap/CubeMap_Actor"
#property _MainTex texture white
#property _Color color 1 1 1 1
#property _EmissionColor color 0 0 0 1
#property _RimColor color 0.1 0.1 0.12 1
#property _Cutoff float 0.5
#property _SrcBlend float 1
#property _DstBlend float 0
#property _SrcBlendAlpha float 1
#property _DstBlendAlpha float 0
#define IN_INTERFACE
#include "actor.glsl"

#pass Lit
#blend [_SrcBlend] [_DstBlend] [_SrcBlendAlpha] [_DstBlendAlpha]
