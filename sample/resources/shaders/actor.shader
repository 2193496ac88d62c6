#shader "QLV_Shaders/EnvCubeMap/CubeMap_Actor"
// After the ground, which its shadow darkens.
#queue Geometry+100
#property _MainTex texture white
#property _Color color 1 1 1 1
#property _EmissionColor color 0 0 0 1
#property _RimColor color 0.1 0.1 0.12 1
#property _Cutoff float 0.5
#property _SrcBlend float 1
#property _DstBlend float 0
#property _SrcBlendAlpha float 1
#property _DstBlendAlpha float 0
// Each figure lays its flat shadow at its own feet, so that figures that share a draw bring their own.
#instanced _shadowMatrix matrix

#pass Lit
#blend [_SrcBlend] [_DstBlend] [_SrcBlendAlpha] [_DstBlendAlpha]
#include "actor.glsl"

// It shows once SetShadowInfo or UpdatePlaneShadowPosY has set the matrix. The stencil lets each pixel darken once.
#pass PlanarShadow
#blend DstColor Zero Zero One
#zwrite Off
#cull Off
#offset -1 -1
#stencil 128 NotEqual Replace 128 128
#include "noxa/core.glsl"
#if defined(INSTANCING_ON) && defined(VERTEX)
#define _shadowMatrix noxa_InstanceMatrix(0)
#else
uniform mat4 _shadowMatrix;
#endif
uniform vec4 _ShadowColor;
#vertex
void main() {
    vec4 flattened = _shadowMatrix * vec4(ObjectToWorld(aPosition), 1.0);
    gl_Position = flattened.w == 0.0 ? vec4(2.0, 2.0, 2.0, 1.0) : WorldToClip(flattened.xyz / flattened.w + vec3(0.0, 0.02, 0.0));
}
#fragment
void main() {
    vec4 shade = _ShadowColor == vec4(0.0) ? vec4(0.15, 0.15, 0.15, 1.0) : _ShadowColor;
    fragColor = vec4(mix(vec3(1.0), shade.rgb, shade.a * 0.5), 1.0);
}
