// A soft disc of light, or a ring if _Hollow is above 0. The texture offset sends ripples through it. Its second pass
// tells the bloom that all of it glows.
#shader "NoxaShader/Effect/Halo"
#queue Transparent
#property _MainTex texture white
#property _TintColor color 1 1 1 1
#property _Hollow float 0
#include "noxa/core.glsl"
#include "panel_clip.glsl"
uniform vec4 _TintColor, _MainTex_ST;
uniform float _Hollow;
varying vec2 vPlace;
varying vec3 vWorld;
varying vec4 vColor;

#ifdef VERTEX
void main() {
    vPlace = aUv0.xy * 2.0 - 1.0;
    vColor = aColor * _TintColor;
    vWorld = ObjectToWorld(aPosition);
    gl_Position = WorldToClip(vWorld);
}
#endif

#ifdef FRAGMENT
/// How opaque the light is here.
float Coverage() {
    ClipToPanel(vWorld);
    float radius = length(vPlace);
    float band = max(1.0 - abs(radius - _Hollow) / (1.0 - _Hollow), 0.0);
    float ripple = 1.0 - 0.4 * _Hollow * sin(atan(vPlace.y, vPlace.x + 1e-5) * 12.0 + _MainTex_ST.z * 6.283);
    return vColor.a * band * band * ripple;
}
#endif

#pass Halo
#blend SrcAlpha One Zero One
#zwrite Off
#cull Off
#fragment
void main() { fragColor = vec4(vColor.rgb, Coverage()); }

#pass BloomFactor
#tag BloomFactor
#blend One One
#zwrite Off
#cull Off
#fragment
void main() { fragColor = vec4(Coverage(), 0.0, 0.0, 0.0); }
