// Both stages of the scenery shaders. Each of them defines what it can afford: PIXEL_LIGHT, WEATHER and GLOSS.
// One without the property _CameraCrossFade defines NEVER_FADES.
#include "world.glsl"

uniform sampler2D _MainTex, _ReflMap;
uniform vec4 _MainTex_ST, _Color, _EmissionColor;
uniform float _Cutoff, _CameraCrossFade, _Smoothness, _Reflectivity;
varying vec4 vUvs, vColor, vFog;
varying vec3 vWorld, vNormal, vLight;

#ifdef VERTEX
void main() {
    vWorld = ObjectToWorld(aPosition);
    vNormal = NormalToWorld(aNormal);
    vUvs = vec4(aUv0.xy * _MainTex_ST.xy + _MainTex_ST.zw, LightmapUv(aUv1.xy));
    vColor = aColor * _Color;
    vLight = PointLights(vWorld, vNormal);
#ifndef PIXEL_LIGHT
    vLight += SkillLights(vWorld);
    vFog = WorldFog(vWorld);
#endif
    gl_Position = WorldToClip(vWorld);
}
#else
void main() {
    vec4 surface = texture(_MainTex, vUvs.xy) * vColor;
#ifdef _ALPHATEST_ON
    if (surface.a < _Cutoff) discard;
#endif
#ifndef NEVER_FADES
    CrossFade(_CameraCrossFade);
#endif
    vec3 normal = normalize(gl_FrontFacing ? vNormal : -vNormal);
#ifdef WEATHER
    surface.rgb = Weathered(surface.rgb, vWorld, normal);
#endif

#ifdef PIXEL_LIGHT
    float shadow = SunShadow(vWorld, normal);
    vec3 light = vLight + SkillLights(vWorld);
    vec4 fog = WorldFog(vWorld);
#else
    float shadow = 1.0;
    vec3 light = vLight;
    vec4 fog = vFog;
#endif
    vec3 color = surface.rgb * (DiffuseLight(vWorld, normal, vUvs.zw, shadow) * Environment().x + light);

#ifdef GLOSS
    vec3 toEye = normalize(noxa_CameraPosition - vWorld);
    float gloss = max(_Smoothness, g_weatherInfo.x * 0.6);
    float highlight = pow(max(dot(normal, normalize(toEye + noxa_SunDirection)), 0.0001), 8.0 + 120.0 * gloss);
    color += noxa_SunColor * highlight * gloss * shadow;
#if defined(_EXTRA_REFLECTION)
    color = mix(color, texture(_ReflMap, gl_FragCoord.xy * noxa_ScreenSize.zw).rgb, _Reflectivity);
#elif defined(REFLECTION_PROBE_ON)
    color = mix(color, texture(noxa_ReflectionCube, reflect(-toEye, normal)).rgb, _Reflectivity * Environment().y);
#endif
#endif
    fragColor = vec4(mix(color + _EmissionColor.rgb * Environment().z, fog.rgb, fog.a), surface.a);
}
#endif
