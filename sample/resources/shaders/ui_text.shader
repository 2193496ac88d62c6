// Distance-field text whose outline or shadow comes in its vertices, with the emoji and link underlines of rich text.
#shader "Noxa/UI/Text"
#queue Transparent
#property _MainTex texture white
#property _EmojiTex texture black
#property _GradientScale float 8
#property _FaceDilate float 0.06
#property _WeightBold float 0.5
#property _FrameTime float 0.25
#include "noxa/ui.glsl"

uniform float _GradientScale;

#pass Main
#blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
#zwrite Off
#cull Off
varying vec4 vColor;
varying vec4 vUv;  // z: 1 for an emoji, 2 for an underline. w: how far the face grows.
varying vec4 vUnderlayColor;
varying vec4 vUnderlay;  // Offset in texels, dilation, softness.

#vertex
uniform float _FaceDilate;
uniform float _WeightBold;
uniform float _FrameTime;

// In whole numbers, and before interpolation: the lowest digit survives neither a float division nor a blend.
vec3 Unpack3(float number) {
    highp int digits = int(number);
    return vec3(ivec3(digits / 193600, digits / 440 % 440, digits % 440) - 20) / 400.0;
}

vec2 Unpack2(float number) {
    highp int digits = int(number);
    return vec2(ivec2(digits / 10100, digits % 10100) - 50) / 10000.0;
}

vec3 ToLinear(vec3 color) {
    return mix(color / 12.92, pow((color + 0.055) / 1.055, vec3(2.4)), step(0.04045, color));
}

void main() {
    vec3 alphaAndOffset = Unpack3(aUv2.y);
    vec2 shape = Unpack2(aUv3.x);
    float ratio = Unpack2(aUv3.y).y;
    // The colour was converted on its way here; this gives back the one that the style names.
    vUnderlayColor = clamp(vec4(ToLinear(max(Unpack3(aUv2.x), 0.0)), alphaAndOffset.x), 0.0, 1.0);
    vUnderlay = vec4((alphaAndOffset.yz * 2.0 - 1.0) * _GradientScale, shape.x * 2.0 - 1.0, max(shape.y, 0.0)) * ratio;

    if (aUv0.y < 0.0) {
        vUv = vec4(0.0, 0.0, 2.0, 0.0);
    } else if (aUv0.x < 0.0) {
        float frame = mod(floor(noxa_Time.x / max(_FrameTime, 0.001)), max(aUv0.y, 1.0));
        vUv = vec4(aUv1.x - aUv0.x * frame, aUv1.y, 1.0, 0.0);
    } else {
        vUv = vec4(aUv0.xy, 0.0, _FaceDilate + aUv0.z * _WeightBold * 0.25);
    }
    vColor = aColor;
    PassCanvasPosition();
    gl_Position = ObjectToClip(aPosition);
}

#fragment
uniform sampler2D _MainTex;
uniform sampler2D _EmojiTex;

float Coverage(vec2 uv, float dilate, float edge) {
    float field = texture(_MainTex, uv).a;
    return clamp((field * 2.0 - 1.0 + dilate) / edge + 0.5, 0.0, 1.0) * min(field * 32.0, 1.0);
}

void main() {
    vec2 texels = vec2(textureSize(_MainTex, 0));
    float pixel = max(length(dFdx(vUv.xy) * texels) / _GradientScale, 0.001);
    float face = Coverage(vUv.xy, vUv.w, pixel);
    float under = Coverage(vUv.xy - vUnderlay.xy / texels, vUv.w + vUnderlay.z, pixel + vUnderlay.w) * vUnderlayColor.a;
    vec4 glyph = mix(vec4(vUnderlayColor.rgb, 1.0) * under, vec4(vColor.rgb, 1.0), face);
    glyph = vec4(glyph.rgb / max(glyph.a, 0.0001), glyph.a * vColor.a);

    vec4 emoji = texture(_EmojiTex, vUv.xy) * vColor;
    fragColor = ClipCanvas(vUv.z > 1.5 ? vColor : vUv.z > 0.5 ? emoji : glyph);
}
