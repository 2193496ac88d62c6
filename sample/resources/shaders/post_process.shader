// The game's full-screen effects, each behind a keyword. The picture's opacity passes through.
#shader "NoxaShader/PostProcess/Screen"
#include "noxa/core.glsl"
#include "noxa/blit.glsl"
uniform vec4 _Ripple_Params1;      // The centre, and the picture's sides as shares of the longer one.
uniform vec4 _Ripple_Params2;      // Offset, range, cycle and factor.
uniform vec4 _RadialBlurParam1;    // The centre, and the radius that stays sharp.
uniform vec4 _RadialBlurParam2;    // The number of layers, and the step between them.
uniform vec4 _TargetColor;
uniform float _Intensity;
uniform sampler2D _WaterCaustics_Tex;
uniform vec4 _WaterCaustics_Col;
uniform vec4 _WaterCaustics_Arg;   // Tiling, speed, strength of the sway, and brightness.

#pass Compose
#vertex
void main() { CoverTarget(); }
#fragment
// A ring of waves whose radius grows as the offset falls.
vec2 Rippled(vec2 uv) {
    vec2 outwards = (uv - _Ripple_Params1.xy) * _Ripple_Params1.zw;
    float radius = max(length(outwards), 0.0001);
    float fromRing = radius + _Ripple_Params2.x;
    float height = max(1.0 - abs(fromRing) * _Ripple_Params2.y, 0.0) * sin(fromRing * _Ripple_Params2.z);
    return uv + outwards / radius * height * _Ripple_Params2.w * 0.25;
}

vec4 Streaked(vec2 uv) {
    vec2 outwards = uv - _RadialBlurParam1.xy;
    vec2 stride = outwards * _RadialBlurParam2.y * smoothstep(0.0, 0.25, length(outwards) - _RadialBlurParam1.z);
    vec4 sum = vec4(0.0);
    for (float layer = 0.0; layer <= _RadialBlurParam2.x; ++layer) sum += texture(_SourceTex, uv - stride * layer);
    return sum / (_RadialBlurParam2.x + 1.0);
}

void main() {
    vec2 uv = vUv;
#ifdef _RIPPLE
    uv = Rippled(uv);
#endif
#ifdef _WATERCAUSTICS
    float drift = noxa_Time.x * _WaterCaustics_Arg.y;
    vec2 onWater = vUv * _WaterCaustics_Arg.x;
    uv += sin(onWater.yx * 12.0 + drift * 20.0) * _WaterCaustics_Arg.z * 0.03;
#endif

#ifdef _RADIALBLUR
    fragColor = Streaked(uv);
#else
    fragColor = texture(_SourceTex, uv);
#endif

#ifdef _WATERCAUSTICS
    float glint = min(texture(_WaterCaustics_Tex, onWater + drift).r, texture(_WaterCaustics_Tex, onWater * 0.8 - drift).r);
    fragColor.rgb += fragColor.rgb * _WaterCaustics_Col.rgb * glint * _WaterCaustics_Arg.w;
#endif
#ifdef _COLORMASK
    fragColor.rgb = mix(fragColor.rgb, _TargetColor.rgb, _Intensity * _TargetColor.a);
#endif
}
