#shader "NoxaShader/Scene/Sky"
#queue Background
#property _ZenithColor color 0.24 0.45 0.8 1
#property _HorizonColor color 0.75 0.84 0.92 1
#include "world.glsl"
uniform vec4 _ZenithColor, _HorizonColor;
uniform vec4 g_skyboxFogColor;       // The haze on the horizon.
uniform vec4 _SkyBoxLinearFogColor;  // A veil over the whole sky,
uniform vec4 _SkyBoxInfo;            // with its opacity in x and the height at which it clears in y.

#pass Sky
#zwrite Off
#cull Off
varying vec3 vDirection;
#vertex
void main() { vDirection = aPosition; gl_Position = ObjectToClip(aPosition).xyww; }
#fragment
void main() {
    vec3 direction = normalize(vDirection);
    float nearSun = max(dot(direction, noxa_SunDirection), 0.0001);
    vec3 color = mix(_HorizonColor.rgb, _ZenithColor.rgb, smoothstep(0.0, 0.5, direction.y));
    color += noxa_SunColor * (pow(nearSun, 2000.0) + 0.15 * pow(nearSun, 24.0));
    color = mix(color, g_skyboxFogColor.rgb, g_useFog * g_skyboxFogColor.a * (1.0 - smoothstep(0.0, 0.15, direction.y)));
    float veil = _SkyBoxInfo.x * (_SkyBoxInfo.y > 0.0 ? 1.0 - smoothstep(0.0, _SkyBoxInfo.y, direction.y) : 1.0);
    fragColor = vec4(mix(color, _SkyBoxLinearFogColor.rgb, clamp(veil, 0.0, 1.0)), 1.0);
}
