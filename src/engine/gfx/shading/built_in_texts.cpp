/*
 * Holds the source of the built-in shaders and of the include files they share, as constant texts
 * listed by name in two tables. The lines that start with `#shader`, `#property`, `#pass` and the
 * like are for the engine's own shader parser, and the rest is GLSL. Most shaders build on the
 * core include for transforms and fog, and the full-screen ones on the blit include. Macros such
 * as `INSTANCING_ON` choose between variants, so a change to an include has to suit each variant
 * that uses it.
 */
#include "engine/gfx/shading/built_in_texts.h"

namespace noxa {
namespace {

// Shader code writes `noxa_ObjectToWorld` in each variant: it is a uniform, an instance attribute
// or, with skinning, a macro that calls `noxa_BentToWorld`. That macro must come after the
// function, which needs the unbent matrix. Normals use cofactors so that uneven scale keeps them
// perpendicular: a scale of (2, 1, 1) multiplies them by (1, 2, 2) before they are normalised. A
// mirrored object has a negative determinant, which flips the sign back. `EyeDepth` with near 1
// and far 100 in perspective gives 1 for depth 0 and 100 for depth 1.
constexpr std::string_view kCoreInclude = R"glsl(
#if defined(INSTANCING_ON) && defined(VERTEX)
#define noxa_ObjectToWorld aInstanceToWorld
// A row of texels for each instance: its bones, four texels each, then the values of the shader's #instanced lines.
uniform highp sampler2D noxa_InstanceData;
uniform int noxa_InstanceBones;
vec4 noxa_InstanceTexel(int texel) { return texelFetch(noxa_InstanceData, ivec2(texel, gl_InstanceID), 0); }
mat4 noxa_InstanceMatrixAt(int texel) {
    return mat4(noxa_InstanceTexel(texel), noxa_InstanceTexel(texel + 1), noxa_InstanceTexel(texel + 2),
                noxa_InstanceTexel(texel + 3));
}
// By the texel at which an #instanced value starts, counted from the first of them.
vec4 noxa_InstanceVector(int texel) { return noxa_InstanceTexel(noxa_InstanceBones * 4 + texel); }
mat4 noxa_InstanceMatrix(int texel) { return noxa_InstanceMatrixAt(noxa_InstanceBones * 4 + texel); }
#else
uniform mat4 noxa_ObjectToWorld;
#endif
#if defined(SKINNING_ON) && defined(VERTEX)
#if defined(INSTANCING_ON)
mat4 noxa_BentToWorld() {
    ivec4 bone = ivec4(aBoneIndices) * 4;
    return aInstanceToWorld * (noxa_InstanceMatrixAt(bone.x) * aBoneWeights.x +
                               noxa_InstanceMatrixAt(bone.y) * aBoneWeights.y +
                               noxa_InstanceMatrixAt(bone.z) * aBoneWeights.z +
                               noxa_InstanceMatrixAt(bone.w) * aBoneWeights.w);
}
#undef noxa_ObjectToWorld
#else
// From the mesh's space to the object's, for each bone and then for the vertices that no bone moves.
uniform mat4 noxa_Bones[64];
mat4 noxa_BentToWorld() {
    ivec4 bone = ivec4(aBoneIndices);
    return noxa_ObjectToWorld * (noxa_Bones[bone.x] * aBoneWeights.x + noxa_Bones[bone.y] * aBoneWeights.y +
                                 noxa_Bones[bone.z] * aBoneWeights.z + noxa_Bones[bone.w] * aBoneWeights.w);
}
#endif
// Every use below, the shader's own included, bends the vertex.
#define noxa_ObjectToWorld noxa_BentToWorld()
#endif
// What the engine sets for a whole view: as for any uniform block, the device keeps its members in one buffer for all
// programs, written when the globals change.
layout(std140) uniform noxa_Engine {
    mat4 noxa_View;
    mat4 noxa_Projection;
    mat4 noxa_ViewProjection;
    vec3 noxa_CameraPosition;
    vec4 noxa_ClipPlanes;  // Near, far, 1 if orthographic.
    vec4 noxa_ScreenSize;  // Of the camera's target: width, height and their inverses.
    vec4 noxa_Time;        // Seconds since the level was loaded, and those of this frame.
    vec4 noxa_FogColor;
    vec4 noxa_FogParams;   // The exponential and squared densities; the linear slope and intercept.
    mat4 noxa_WorldToShadow[4];
    vec4 noxa_ShadowSpheres[4];  // What each cascade covers.
    vec4 noxa_ShadowParams;      // Strength, distance, and the depth and normal biases per unit of radius.
    vec2 noxa_ShadowSoftness;
};

vec3 ObjectToWorld(vec3 position) { return (noxa_ObjectToWorld * vec4(position, 1.0)).xyz; }
vec4 WorldToClip(vec3 position) { return noxa_ViewProjection * vec4(position, 1.0); }
vec4 ObjectToClip(vec3 position) { return WorldToClip(ObjectToWorld(position)); }

vec3 NormalToWorld(vec3 normal) {
    mat3 m = mat3(noxa_ObjectToWorld);
    mat3 cofactors = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    return normalize(cofactors * normal) * (dot(m[0], cofactors[0]) < 0.0 ? -1.0 : 1.0);
}

// 1 in clear air, 0 where only fog is seen.
float FogVisibility(vec3 world) {
    float far = distance(world, noxa_CameraPosition);
    float squared = noxa_FogParams.y * far;
    return exp(-noxa_FogParams.x * far - squared * squared) * clamp(far * noxa_FogParams.z + noxa_FogParams.w, 0.0, 1.0);
}
vec3 ApplyFog(vec3 color, vec3 world) { return mix(noxa_FogColor.rgb, color, FogVisibility(world)); }

// The distance in front of the camera that a value of a depth texture stands for.
float EyeDepth(float depth) {
    float near = noxa_ClipPlanes.x, far = noxa_ClipPlanes.y;
    return noxa_ClipPlanes.z > 0.5 ? mix(near, far, depth) : near * far / (far - depth * (far - near));
}
)glsl";

// A shader that includes this and calls `ClipLodFade` first in its fragment stage fades between levels of detail.
constexpr std::string_view kLodFadeInclude = R"glsl(
#if defined(LOD_FADE_CROSSFADE) && defined(FRAGMENT)
uniform vec4 noxa_LodFade;  // The share of the pixels, and 1 for the level that fades out or -1 for the one that comes.

void ClipLodFade() {
    ivec2 cell = ivec2(gl_FragCoord.xy) & 3;
    const float order[16] = float[16](0.0, 8.0, 2.0, 10.0, 12.0, 4.0, 14.0, 6.0, 3.0, 11.0, 1.0, 9.0, 15.0, 7.0, 13.0, 5.0);
    bool kept = (order[cell.y * 4 + cell.x] + 0.5) / 16.0 < noxa_LodFade.x;
    if (kept != (noxa_LodFade.y > 0.0)) discard;
}
#else
void ClipLodFade() {}
#endif
)glsl";

// Clipping compares the vertex position before any transform, so `noxa_ClipRect` must be in the
// same space as the mesh, with the lower corner in xy and the upper in zw. The vertex stage has to
// call `PassCanvasPosition`, or `ClipCanvas` has no position to test. An alpha equal to
// `noxa_AlphaClip` is kept.
constexpr std::string_view kUiInclude = R"glsl(
#include "noxa/core.glsl"
uniform vec4 noxa_ClipRect;
uniform float noxa_AlphaClip;
varying vec2 vCanvasPosition;

#ifdef VERTEX
void PassCanvasPosition() { vCanvasPosition = aPosition.xy; }
#else
vec4 ClipCanvas(vec4 color) {
    bool outside = any(lessThan(vCanvasPosition, noxa_ClipRect.xy)) || any(greaterThan(vCanvasPosition, noxa_ClipRect.zw));
    if (outside || color.a < noxa_AlphaClip) discard;
    return color;
}
#endif
)glsl";

// A point light of range 10 has w = 0.01; at distance 5 it fades to 0.75 squared, about 0.56, and
// it reaches 0 at 10. `SunShadow` takes the first cascade whose sphere holds the point. Outside
// the last one the point is fully lit, and shadows fade out over the last fifth of their distance.
// The bias grows with the sphere, whose shadow texels cover more ground. With a lightmap, full
// shadow lowers the light to the ambient level at most, and never brightens a spot that was baked
// darker.
constexpr std::string_view kLightingInclude = R"glsl(
#include "noxa/core.glsl"
#if defined(INSTANCING_ON) && defined(VERTEX)
#define noxa_LightmapST aInstanceLightmapST
#else
uniform vec4 noxa_LightmapST;
#endif
uniform vec3 noxa_SunDirection;  // Towards the light.
uniform vec3 noxa_SunColor;
uniform vec3 noxa_AmbientSky;
uniform vec3 noxa_AmbientGround;
uniform vec4 noxa_PointLightPositions[4];  // w: the inverse square of the range.
uniform vec4 noxa_PointLightColors[4];     // w: 1 if it is lit per pixel.
uniform sampler2D noxa_Lightmap;
uniform sampler2D noxa_LightmapDirection;
uniform sampler2D noxa_ShadowMask;
uniform samplerCube noxa_ReflectionCube;

vec3 AmbientLight(vec3 normal) { return mix(noxa_AmbientGround, noxa_AmbientSky, normal.y * 0.5 + 0.5); }
vec2 LightmapUv(vec2 uv) { return uv * noxa_LightmapST.xy + noxa_LightmapST.zw; }

// A lightmap holds half the light, so that it can brighten.
vec3 BakedLight(vec2 lightmapUv, vec3 normal) {
    vec3 light = texture(noxa_Lightmap, lightmapUv).rgb * 2.0;
#ifdef DIRLIGHTMAP_ON
    vec4 direction = texture(noxa_LightmapDirection, lightmapUv);
    light *= (dot(normal, direction.xyz - 0.5) + 0.5) / max(direction.w, 0.0001);
#endif
    return light;
}

// Call it in both stages and add the results: each light counts in one of them.
vec3 PointLights(vec3 world, vec3 normal) {
    vec3 sum = vec3(0.0);
#ifdef POINT_LIGHTS_ON
    for (int i = 0; i < 4; ++i) {
        vec3 toLight = noxa_PointLightPositions[i].xyz - world;
        float squared = max(dot(toLight, toLight), 0.0001);
        float fade = max(1.0 - squared * noxa_PointLightPositions[i].w, 0.0);
#ifdef VERTEX
        float share = 1.0 - noxa_PointLightColors[i].w;
#else
        float share = noxa_PointLightColors[i].w;
#endif
        sum += noxa_PointLightColors[i].rgb * share * fade * fade * max(dot(normal, toLight), 0.0) * inversesqrt(squared);
    }
#endif
    return sum;
}

#if defined(SHADOWS_ON) && defined(FRAGMENT)
uniform sampler2DShadow noxa_ShadowMap;

bool InCascade(int i, vec3 world) { return distance(world, noxa_ShadowSpheres[i].xyz) < noxa_ShadowSpheres[i].w * 0.98; }

// 1 in full light.
float SunShadow(vec3 world, vec3 normal) {
    int cascade = InCascade(0, world) ? 0 : InCascade(1, world) ? 1 : InCascade(2, world) ? 2 : 3;
    vec3 bias = (noxa_SunDirection * noxa_ShadowParams.z + normal * noxa_ShadowParams.w) * noxa_ShadowSpheres[cascade].w;
    vec3 at = (noxa_WorldToShadow[cascade] * vec4(world + bias, 1.0)).xyz;
    vec3 spread = vec3(noxa_ShadowSoftness, 0.0);
    float light = 0.5 * (texture(noxa_ShadowMap, at + spread) + texture(noxa_ShadowMap, at - spread));
    float fade = smoothstep(0.8, 1.0, distance(world, noxa_CameraPosition) / noxa_ShadowParams.y);
    return mix(1.0, light, InCascade(cascade, world) ? noxa_ShadowParams.x * (1.0 - fade) : 0.0);
}
#else
float SunShadow(vec3 world, vec3 normal) { return 1.0; }
#endif

// All the diffuse light that reaches a point, but for the lights that count per vertex.
vec3 DiffuseLight(vec3 world, vec3 normal, vec2 lightmapUv, float shadow) {
#ifdef LIGHTMAP_ON
    // The sun is baked in, so a shadow that falls now can only take some of it away again.
    vec3 baked = BakedLight(lightmapUv, normal);
    vec3 light = mix(min(baked, AmbientLight(normal)), baked, shadow);
#else
    vec3 light = AmbientLight(normal) + noxa_SunColor * max(dot(normal, noxa_SunDirection), 0.0) * shadow;
#endif
    return light + PointLights(world, normal);
}
)glsl";

// `CoverTarget` applies no matrix, so the mesh drawn with it must already be in clip space, from
// -1 to 1, to fill the target.
constexpr std::string_view kBlitInclude = R"glsl(
uniform sampler2D _SourceTex;
uniform vec4 _SourceTex_TexelSize;
varying vec2 vUv;
#ifdef VERTEX
void CoverTarget() { vUv = aUv0.xy; gl_Position = vec4(aPosition, 1.0); }
#endif
)glsl";

// The shadow is looked up with the surface's own normal, before the normal map bends it, so that
// the bias follows the real geometry. Back faces turn their normal round first. The exponent of
// the highlight runs from 8 to 128, and a `_Smoothness` of 0 removes the highlight altogether.
// Emission is added after the reflection, which therefore cannot dim it, and fog comes last to
// cover everything. The Shadow pass repeats the alpha test so that holes in the texture let light
// through.
constexpr std::string_view kLit = R"glsl(
#shader "Builtin/Lit"
#property _MainTex texture white
#property _Color color 1 1 1 1
#property _BumpMap texture normal
#property _EmissionColor color 0 0 0 1
#property _EmissionMap texture white
#property _Smoothness float 0
#property _Reflectivity float 0
#property _Cutoff float 0.5
#property _SrcBlend float 1
#property _DstBlend float 0
#property _SrcBlendAlpha float 1
#property _DstBlendAlpha float 0
#property _ZWrite float 1
#property _Cull float 2
#include "noxa/lighting.glsl"
#include "noxa/lod_fade.glsl"
uniform sampler2D _MainTex, _BumpMap, _EmissionMap;
uniform vec4 _MainTex_ST, _Color, _EmissionColor;
uniform float _Smoothness, _Reflectivity, _Cutoff;

#pass Lit
#blend [_SrcBlend] [_DstBlend] [_SrcBlendAlpha] [_DstBlendAlpha]
#zwrite [_ZWrite]
#cull [_Cull]
varying vec4 vUvs, vColor, vTangent;
varying vec3 vWorld, vNormal, vVertexLight;
#vertex
void main() {
    vWorld = ObjectToWorld(aPosition);
    vNormal = NormalToWorld(aNormal);
    vTangent = vec4(mat3(noxa_ObjectToWorld) * aTangent.xyz, aTangent.w);
    vUvs = vec4(aUv0.xy * _MainTex_ST.xy + _MainTex_ST.zw, LightmapUv(aUv1.xy));
    vColor = aColor * _Color;
    vVertexLight = PointLights(vWorld, vNormal);
    gl_Position = WorldToClip(vWorld);
}
#fragment
void main() {
    ClipLodFade();
    vec4 surface = texture(_MainTex, vUvs.xy) * vColor;
#ifdef _ALPHATEST_ON
    if (surface.a < _Cutoff) discard;
#endif
    vec3 normal = normalize(gl_FrontFacing ? vNormal : -vNormal);
    float shadow = SunShadow(vWorld, normal);
#ifdef _NORMALMAP
    vec3 tangent = normalize(vTangent.xyz);
    normal = normalize(mat3(tangent, cross(normal, tangent) * vTangent.w, normal) * (texture(_BumpMap, vUvs.xy).xyz * 2.0 - 1.0));
#endif
    vec3 toEye = normalize(noxa_CameraPosition - vWorld);
    vec3 color = surface.rgb * (DiffuseLight(vWorld, normal, vUvs.zw, shadow) + vVertexLight);
    float highlight = pow(max(dot(normal, normalize(toEye + noxa_SunDirection)), 0.0001), 8.0 + 120.0 * _Smoothness);
    color += noxa_SunColor * highlight * _Smoothness * shadow;
#ifdef REFLECTION_PROBE_ON
    color = mix(color, texture(noxa_ReflectionCube, reflect(-toEye, normal)).rgb, _Reflectivity);
#endif
#ifdef _EMISSION
    color += _EmissionColor.rgb * texture(_EmissionMap, vUvs.xy).rgb;
#else
    color += _EmissionColor.rgb;
#endif
    fragColor = vec4(ApplyFog(color, vWorld), surface.a);
}

#pass Shadow
#tag ShadowCaster
#cull [_Cull]
varying vec2 vUv;
#vertex
void main() { vUv = aUv0.xy * _MainTex_ST.xy + _MainTex_ST.zw; gl_Position = ObjectToClip(aPosition); }
#fragment
void main() {
#ifdef _ALPHATEST_ON
    if (texture(_MainTex, vUv).a * _Color.a < _Cutoff) discard;
#endif
}
)glsl";

// Fog is worked out for each vertex and interpolated, which is cheaper than in Lit but coarse on
// large triangles. It changes the colour and leaves alpha alone.
constexpr std::string_view kUnlit = R"glsl(
#shader "Builtin/Unlit"
#property _MainTex texture white
#property _Color color 1 1 1 1
#include "noxa/core.glsl"
#include "noxa/lod_fade.glsl"
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST, _Color;
#pass Unlit
varying vec2 vUv;
varying float vVisibility;
#vertex
void main() {
    vUv = aUv0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    vVisibility = FogVisibility(ObjectToWorld(aPosition));
    gl_Position = ObjectToClip(aPosition);
}
#fragment
void main() {
    ClipLodFade();
    vec4 color = texture(_MainTex, vUv) * _Color;
    fragColor = vec4(mix(noxa_FogColor.rgb, color.rgb, vVisibility), color.a);
}
)glsl";

// Fog thins the particle instead of tinting it: an alpha of 0.8 at visibility 0.25 becomes 0.2.
// Mixing in the fog colour would brighten the picture wherever particles are added to it. The
// blend factors are properties, so a material can choose how particles combine.
constexpr std::string_view kParticle = R"glsl(
#shader "Builtin/Particle"
#queue Transparent
#property _MainTex texture white
#property _Color color 1 1 1 1
#property _SrcBlend float 5
#property _DstBlend float 10
#property _SrcBlendAlpha float 1
#property _DstBlendAlpha float 10
#property _ZTest float 4
#include "noxa/core.glsl"
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST, _Color;
#pass Particle
#blend [_SrcBlend] [_DstBlend] [_SrcBlendAlpha] [_DstBlendAlpha]
#ztest [_ZTest]
#zwrite Off
#cull Off
varying vec2 vUv;
varying vec4 vColor;
#vertex
void main() {
    vUv = aUv0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    vColor = aColor * _Color;
    vColor.a *= FogVisibility(ObjectToWorld(aPosition));
    gl_Position = ObjectToClip(aPosition);
}
#fragment
void main() { fragColor = texture(_MainTex, vUv) * vColor; }
)glsl";

// Alpha has blend factors of its own so that coverage adds up in the target: 0.5 over 0.5 gives
// 0.5 + 0.5 * 0.5 = 0.75. With the colour factors it would stay at 0.5.
constexpr std::string_view kUi = R"glsl(
#shader "Builtin/UI"
#queue Transparent
#property _MainTex texture white
#property _Color color 1 1 1 1
#include "noxa/ui.glsl"
uniform sampler2D _MainTex;
uniform vec4 _Color;
#pass UI
#blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
#zwrite Off
#cull Off
varying vec2 vUv;
varying vec4 vColor;
#vertex
void main() { vUv = aUv0.xy; vColor = aColor * _Color; PassCanvasPosition(); gl_Position = ObjectToClip(aPosition); }
#fragment
void main() { fragColor = ClipCanvas(texture(_MainTex, vUv) * vColor); }
)glsl";

// `.xyww` makes the depth w / w = 1, the far plane, so the sky lies behind the scene at any size
// of mesh. The direction is the untransformed position, so the mesh must surround its own origin.
// The gradient reaches its full colour where the direction's y is 0.45 up or down. The two powers
// draw a small sun disc and a wide, faint glow.
constexpr std::string_view kSky = R"glsl(
#shader "Builtin/Sky"
#queue Background
#property _ZenithColor color 0.24 0.45 0.8 1
#property _HorizonColor color 0.75 0.84 0.92 1
#property _GroundColor color 0.42 0.42 0.4 1
#property _Cube texture black
#include "noxa/lighting.glsl"
uniform vec4 _ZenithColor, _HorizonColor, _GroundColor;
uniform samplerCube _Cube;
#pass Sky
#zwrite Off
#cull Off
varying vec3 vDirection;
#vertex
void main() { vDirection = aPosition; gl_Position = ObjectToClip(aPosition).xyww; }
#fragment
void main() {
    vec3 direction = normalize(vDirection);
#ifdef _CUBEMAP
    fragColor = vec4(texture(_Cube, direction).rgb, 1.0);
#else
    vec3 color = mix(_HorizonColor.rgb, direction.y > 0.0 ? _ZenithColor.rgb : _GroundColor.rgb, smoothstep(0.0, 0.45, abs(direction.y)));
    float nearSun = max(dot(direction, noxa_SunDirection), 0.0001);
    fragColor = vec4(color + noxa_SunColor * (pow(nearSun, 2000.0) + 0.15 * pow(nearSun, 24.0)), 1.0);
#endif
}
)glsl";

// Draws a mesh once more with a texture thrown onto it. `noxa_WorldToProjector` must lead to 0 to
// 1 on each axis, not -1 to 1, as whatever falls outside is discarded. The test of w removes what
// lies behind the projector, which the division would mirror into view. The offset pulls the copy
// forward so that it wins against the surface it repeats.
constexpr std::string_view kProjector = R"glsl(
#shader "Builtin/Projector"
#queue Transparent
#property _MainTex texture white
#property _Color color 1 1 1 1
#property _SrcBlend float 5
#property _DstBlend float 10
#include "noxa/core.glsl"
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform mat4 noxa_WorldToProjector;
#pass Projector
#blend [_SrcBlend] [_DstBlend] Zero One
#zwrite Off
#offset -1 -1
varying vec4 vProjected;
#vertex
void main() { vProjected = noxa_WorldToProjector * vec4(ObjectToWorld(aPosition), 1.0); gl_Position = ObjectToClip(aPosition); }
#fragment
void main() {
    vec3 at = vProjected.xyz / vProjected.w;
    fragColor = texture(_MainTex, at.xy) * _Color;
    if (vProjected.w <= 0.0 || at != clamp(at, 0.0, 1.0)) discard;
}
)glsl";

// Nine depth samples around the source tell how much of it is in view: with six at or beyond its
// depth, `vSeen` is about 0.67. It scales alpha, and as the blend adds light by alpha, a hidden
// source adds nothing. The depth test is off because this replaces it. `textureLod` is needed
// since the vertex stage has no derivatives to pick a level.
constexpr std::string_view kFlare = R"glsl(
#shader "Builtin/Flare"
#property _MainTex texture white
uniform sampler2D _MainTex, _CameraDepthTexture;
uniform vec4 _Color, _FlareUv;
uniform vec4 _FlarePlace;   // The centre and the size, in clip space.
uniform vec3 _FlareSource;  // Where the source is in the depth texture, and its own depth.
#pass Flare
#blend SrcAlpha One Zero One
#ztest Off
#cull Off
varying vec2 vUv;
varying float vSeen;
#vertex
void main() {
    vSeen = 0.0;
    for (int i = 0; i < 9; ++i) {
        vec2 at = _FlareSource.xy + vec2(i % 3 - 1, i / 3 - 1) * 0.004;
        vSeen += step(_FlareSource.z, textureLod(_CameraDepthTexture, at, 0.0).r) / 9.0;
    }
    vUv = _FlareUv.xy + aUv0.xy * _FlareUv.zw;
    gl_Position = vec4(_FlarePlace.xy + aPosition.xy * _FlarePlace.zw, 0.0, 1.0);
}
#fragment
void main() { fragColor = texture(_MainTex, vUv) * _Color * vec4(1.0, 1.0, 1.0, vSeen); }
)glsl";

// Without a `#blend` line or any arithmetic, this passes on the source's colour and alpha as they
// are.
constexpr std::string_view kBlit = R"glsl(
#shader "Builtin/Blit"
#include "noxa/blit.glsl"
#pass Copy
#vertex
void main() { CoverTarget(); }
#fragment
void main() { fragColor = texture(_SourceTex, vUv); }
)glsl";

// Prefilter scales a colour as a whole, which keeps its hue: at brightness 1.5 and threshold 1 a
// third remains. Blur relies on bilinear filtering, because its offsets fall between texels and
// each outer read fetches two. The weights add up to 1, so brightness is kept. Horizontal steps
// two source texels and Vertical one, which match if the first pass also halves the width. Spread
// mixes by `_BloomScatter` and leaves the target's alpha alone.
constexpr std::string_view kBloom = R"glsl(
#shader "Builtin/Bloom"
#include "noxa/blit.glsl"
// Nine texels of a bell curve in five filtered samples.
vec4 Blur(vec2 texel) {
    return texture(_SourceTex, vUv) * 0.22702703
        + (texture(_SourceTex, vUv - texel * 1.38461538) + texture(_SourceTex, vUv + texel * 1.38461538)) * 0.31621622
        + (texture(_SourceTex, vUv - texel * 3.23076923) + texture(_SourceTex, vUv + texel * 3.23076923)) * 0.07027027;
}

#pass Prefilter
uniform sampler2D _PostProcessParam;
uniform float _SceneBloomFactor, _BloomThreshold;
#vertex
void main() { CoverTarget(); }
#fragment
void main() {
    vec3 color = texture(_SourceTex, vUv).rgb;
    float brightness = max(color.r, max(color.g, color.b));
    float share = min(_SceneBloomFactor + texture(_PostProcessParam, vUv).r, 1.0);
    fragColor = vec4(color * share * max(brightness - _BloomThreshold, 0.0) / max(brightness, 0.0001), 1.0);
}

#pass Horizontal
#vertex
void main() { CoverTarget(); }
#fragment
void main() { fragColor = Blur(vec2(_SourceTex_TexelSize.x * 2.0, 0.0)); }

#pass Vertical
#vertex
void main() { CoverTarget(); }
#fragment
void main() { fragColor = Blur(vec2(0.0, _SourceTex_TexelSize.y)); }

#pass Spread
#blend SrcAlpha OneMinusSrcAlpha Zero One
uniform float _BloomScatter;
#vertex
void main() { CoverTarget(); }
#fragment
void main() { fragColor = vec4(texture(_SourceTex, vUv).rgb, _BloomScatter); }
)glsl";

// The lookup texture is a row of square slices, one for each step of blue, so its height gives the
// number of steps. With 16, a blue of 0.5 falls at 7.5 and mixes slices 7 and 8 evenly; adding 1 /
// size to x moves one slice on. Red and green are filtered by the sampler, from texel centres. The
// colour is clamped first because larger values would land in another slice. Bloom is added before
// the lookup, so it is graded too.
constexpr std::string_view kPostProcess = R"glsl(
#shader "Builtin/PostProcess"
#include "noxa/blit.glsl"
uniform sampler2D _BloomTex, _LookupTex;
uniform vec4 _BloomColor, _LookupTex_TexelSize;
uniform float _LookupContribution;
#pass Compose
#vertex
void main() { CoverTarget(); }
#fragment
vec3 LookUp(vec3 color) {
    float size = _LookupTex_TexelSize.w;
    vec3 cell = color * (size - 1.0);
    float slice = floor(cell.b);
    vec2 at = (cell.rg + vec2(slice * size + 0.5, 0.5)) * _LookupTex_TexelSize.xy;
    return mix(textureLod(_LookupTex, at, 0.0).rgb, textureLod(_LookupTex, at + vec2(1.0 / size, 0.0), 0.0).rgb, cell.b - slice);
}
void main() {
    fragColor = texture(_SourceTex, vUv);
#ifdef BLOOM
    fragColor.rgb += texture(_BloomTex, vUv).rgb * _BloomColor.rgb;
#endif
#ifdef LOOKUP
    fragColor.rgb = mix(fragColor.rgb, LookUp(clamp(fragColor.rgb, 0.0, 1.0)), _LookupContribution);
#endif
}
)glsl";

// A plain magenta that needs no property or texture. It still uses `ObjectToClip`, so skinned and
// instanced meshes keep their place and shape.
constexpr std::string_view kFallback = R"glsl(
#shader "Builtin/Fallback"
#include "noxa/core.glsl"
#pass Fallback
#vertex
void main() { gl_Position = ObjectToClip(aPosition); }
#fragment
void main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }
)glsl";

// The names must equal the paths in the `#include` lines, since they are the keys for the search.
// Includes may include others: lighting brings in core.
constexpr NamedText kIncludes[] = {
    {"noxa/core.glsl", kCoreInclude},         {"noxa/ui.glsl", kUiInclude},
    {"noxa/lighting.glsl", kLightingInclude}, {"noxa/blit.glsl", kBlitInclude},
    {"noxa/lod_fade.glsl", kLodFadeInclude},
};

// A text can be found by name only if it is listed here. The name repeats that of the `#shader`
// line, and the part after the slash is what content uses, so that part has to be unique.
constexpr NamedText kShaders[] = {
    {"Builtin/Lit", kLit},           {"Builtin/Unlit", kUnlit},
    {"Builtin/Particle", kParticle}, {"Builtin/UI", kUi},
    {"Builtin/Sky", kSky},           {"Builtin/Projector", kProjector},
    {"Builtin/Flare", kFlare},       {"Builtin/Blit", kBlit},
    {"Builtin/Bloom", kBloom},       {"Builtin/PostProcess", kPostProcess},
    {"Builtin/Fallback", kFallback},
};

}  // namespace

// The span and its texts have static storage, so tables that keep only views of them stay valid
// while the program runs.
std::span<const NamedText> BuiltInIncludeTexts() {
    return kIncludes;
}

std::span<const NamedText> BuiltInShaderTexts() {
    return kShaders;
}

}  // namespace noxa
