// The global values of the world, as ShaderVariableManager sends them, and what the sample makes of them.
#include "noxa/lighting.glsl"

// One block, so that the device keeps them in one buffer for every shader of the world.
layout(std140) uniform WorldGlobals {
    float g_time, g_useFog, g_fogCoef;
    vec4 g_fogColor, g_fogColor2, g_fogColor3;  // Low, high, and towards the sun.
    vec4 g_fogInfo;                             // The distances and the heights over which the fog changes.
    vec4 g_fogDir;                              // The bias and the tightness of the glow towards the sun.
    vec4 g_envInfo;                             // Scales of light, reflection and emission; 1 for distortion.
    vec4 g_weatherInfo;                         // Rain, snow, and the tiling and speed of the rain's ripples.
    // A skill light's parameters are its range and its intensity.
    vec4 g_skillLightColor0, g_skillLightpos0, g_skillLightParam0;
    vec4 g_skillLightColor1, g_skillLightpos1, g_skillLightParam1;
    vec4 g_skillLightColor2, g_skillLightpos2, g_skillLightParam2;
    vec4 g_skillLightColor3, g_skillLightpos3, g_skillLightParam3;
};
uniform sampler2D g_weatherCtrlTex;

// In a scene without a manager the globals are all zero.
vec4 OrWhite(vec4 global) { return global == vec4(0.0) ? vec4(1.0) : global; }
vec4 Environment() { return OrWhite(g_envInfo); }

// The fog's colour, and in w how much of it is seen.
vec4 WorldFog(vec3 world) {
    vec3 fromEye = world - noxa_CameraPosition;
    float far = max(length(fromEye), 0.001);
    float depth = clamp((far - g_fogInfo.x) / max(g_fogInfo.y - g_fogInfo.x, 0.001), 0.0, 1.0);
    float high = clamp((world.y - g_fogInfo.z) / max(g_fogInfo.w - g_fogInfo.z, 0.001), 0.0, 1.0);
    float sunward = pow(clamp(dot(fromEye / far, noxa_SunDirection) + g_fogDir.x, 0.0001, 1.0), 1.0 + 4.0 * g_fogDir.y);
    vec3 color = mix(mix(g_fogColor.rgb, g_fogColor2.rgb, high), g_fogColor3.rgb, sunward * min(noxa_SunColor.g, 1.0));
    return vec4(color, clamp(depth * depth * g_fogCoef, 0.0, 1.0) * g_useFog);
}

vec3 SkillLight(vec3 world, vec4 color, vec4 position, vec4 param) {
    float fade = max(1.0 - distance(world, position.xyz) / max(param.x, 0.001), 0.0);
    return color.rgb * param.y * fade * fade;
}

vec3 SkillLights(vec3 world) {
    return SkillLight(world, g_skillLightColor0, g_skillLightpos0, g_skillLightParam0) +
           SkillLight(world, g_skillLightColor1, g_skillLightpos1, g_skillLightParam1) +
           SkillLight(world, g_skillLightColor2, g_skillLightpos2, g_skillLightParam2) +
           SkillLight(world, g_skillLightColor3, g_skillLightpos3, g_skillLightParam3);
}

#ifdef FRAGMENT
// Rain darkens and ripples what faces up, and snow covers it.
vec3 Weathered(vec3 color, vec3 world, vec3 normal) {
    if (g_weatherInfo.xy == vec2(0.0)) return color;
    float open = smoothstep(0.3, 0.8, normal.y);
    float ripple = texture(g_weatherCtrlTex, world.xz * g_weatherInfo.z * 0.25 + g_time * g_weatherInfo.w * 0.1).r;
    color *= 1.0 - g_weatherInfo.x * open * (0.45 - 0.3 * ripple);
    return mix(color, vec3(0.93, 0.95, 1.0), g_weatherInfo.y * open);
}

// Fades an opaque surface by leaving out a share of its pixels, so that it needs no sorting.
void CrossFade(float opacity) {
    ivec2 at = ivec2(gl_FragCoord.xy);
    int mixed = at.x ^ at.y;
    int rank = (mixed & 1) << 3 | (at.y & 1) << 2 | (mixed & 2) | (at.y & 2) >> 1;
    if (opacity * 16.0 <= float(rank)) discard;
}
#endif
