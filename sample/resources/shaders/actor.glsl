// Both stages of an actor's surface. In the interface it is lit from the viewer's side, away from the world's air.
#include "world.glsl"
#include "panel_clip.glsl"

uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST, _Color, _EmissionColor, _RimColor, _extraParams;
layout(std140) uniform ActorGlobals {
    vec4 g_actorAmbient, g_actorDirColor, g_actorSecondLightColor, g_uiCameraPos;
    float g_actorDirIntensity;
};
uniform float _Cutoff;
varying vec4 vColor, vFog;
varying vec3 vWorld, vNormal, vLight;
varying vec2 vUv;

#ifdef VERTEX
void main() {
    vWorld = ObjectToWorld(aPosition);
    vNormal = NormalToWorld(aNormal);
    vUv = aUv0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    vColor = aColor * _Color;
    vLight = PointLights(vWorld, vNormal) + SkillLights(vWorld);
    vFog = WorldFog(vWorld);
    gl_Position = WorldToClip(vWorld);
}
#else
bool IsInInterface() {
#ifdef IN_INTERFACE
    return true;
#else
    return _extraParams.y > 0.0;
#endif
}

void main() {
    ClipToPanel(vWorld);
    vec4 surface = texture(_MainTex, vUv) * vColor;
#ifdef _ALPHATEST_ON
    if (surface.a < _Cutoff) discard;
#endif
    vec3 normal = normalize(vNormal);
    vec3 toEye = normalize(noxa_CameraPosition - vWorld), light;
    vec4 fog = vec4(0.0);
    if (IsInInterface()) {
        if (g_uiCameraPos != vec4(0.0)) toEye = normalize(g_uiCameraPos.xyz - vWorld);
        light = vec3(0.55) + 0.6 * max(dot(normal, normalize(toEye + vec3(-0.5, 0.7, 0.0))), 0.0);
    } else {
        float sunward = dot(normal, noxa_SunDirection);
        vec3 sun = noxa_SunColor * (g_actorDirColor == vec4(0.0) ? vec3(1.0) : g_actorDirColor.rgb * g_actorDirIntensity);
        light = (AmbientLight(normal) + 0.15) * OrWhite(g_actorAmbient).rgb + vLight + PointLights(vWorld, normal);
        light += sun * max(sunward, 0.0) * SunShadow(vWorld, normal) + g_actorSecondLightColor.rgb * max(-sunward, 0.0);
        fog = vFog;
    }
    float rim = pow(1.0 - clamp(dot(normal, toEye), 0.0, 0.9999), 3.0);
    vec3 color = surface.rgb * light + _RimColor.rgb * rim + _EmissionColor.rgb;
    fragColor = vec4(mix(color, fog.rgb, fog.a), surface.a);
}
#endif
