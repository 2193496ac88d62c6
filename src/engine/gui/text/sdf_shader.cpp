/*
 * Supplies the shader that draws distance field glyphs, and one material shared by its users. The
 * fragment program turns the sampled field into coverage, with the glyph's edge at 0.5, and lays
 * underlay, outline and face over each other in that order. Colours are multiplied by alpha while
 * they are stacked and divided by it at the end, because the blend mode multiplies again.
 * RegisterSdfShader has to run before DefaultSdfMaterial first makes the material, which looks the
 * shader up by name.
 */
#include "engine/gui/text/sdf_shader.h"

#include "engine/assets/importer.h"
#include "engine/core/service.h"
#include "engine/gfx/shading/built_in_shaders.h"
#include "engine/gfx/shading/material.h"
#include "engine/gui/text/font.h"
#include "engine/reflect/type_builder.h"

namespace noxa {

namespace {

// Has to match the name on the #shader line of the source.
constexpr std::string_view kName = "Builtin/SdfText";

static_assert(Font::kFieldSpread == 8, "It is the default of _GradientScale");

// Widths, offsets and softnesses are shares of the field's spread, which is _GradientScale texels.
constexpr std::string_view kSource = R"(#shader "Builtin/SdfText"
#queue Transparent
#property _MainTex texture white
#property _GradientScale float 8
#property _FaceColor color 1 1 1 1
#property _FaceDilate float 0
#property _WeightNormal float 0
#property _WeightBold float 0.5
#property _OutlineColor color 0 0 0 1
#property _OutlineWidth float 0
#property _OutlineSoftness float 0
#property _UnderlayColor color 0 0 0 0
#property _UnderlayOffsetX float 0
#property _UnderlayOffsetY float 0
#property _UnderlayDilate float 0
#property _UnderlaySoftness float 0
#include "noxa/ui.glsl"

#pass Main
#blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
#zwrite Off
#cull Off
varying vec3 vUv;
varying vec4 vColor;

#vertex
void main() {
    vUv = aUv0.xyz;
    vColor = aColor;
    PassCanvasPosition();
    gl_Position = ObjectToClip(aPosition);
}

#fragment
uniform sampler2D _MainTex;
uniform vec4 _FaceColor;
uniform vec4 _OutlineColor;
uniform vec4 _UnderlayColor;
uniform float _GradientScale;
uniform float _FaceDilate;
uniform float _WeightNormal;
uniform float _WeightBold;
uniform float _OutlineWidth;
uniform float _OutlineSoftness;
uniform float _UnderlayOffsetX;
uniform float _UnderlayOffsetY;
uniform float _UnderlayDilate;
uniform float _UnderlaySoftness;

// How much of the pixel the glyph covers once it has grown by `dilate`. Nothing shows beyond the field's end.
float Coverage(float field, float dilate, float edge) {
    return clamp((field * 2.0 - 1.0 + dilate) / edge + 0.5, 0.0, 1.0) * min(field * 32.0, 1.0);
}

// `below` and the result are multiplied by their alpha.
vec4 Over(vec4 below, vec4 color, float coverage) {
    return mix(below, vec4(color.rgb, 1.0), color.a * coverage);
}

void main() {
    vec2 texels = vec2(textureSize(_MainTex, 0));
    vec2 alongX = dFdx(vUv.xy) * texels;
    vec2 alongY = dFdy(vUv.xy) * texels;
    float pixel = max(sqrt((dot(alongX, alongX) + dot(alongY, alongY)) * 0.5) / _GradientScale, 0.001);

    float dilate = _FaceDilate + mix(_WeightNormal, _WeightBold, vUv.z) * 0.25;
    float field = texture(_MainTex, vUv.xy).a;
    vec2 offset = vec2(_UnderlayOffsetX, _UnderlayOffsetY) * _GradientScale / texels;
    float shifted = texture(_MainTex, vUv.xy - offset).a;

    vec4 color = Over(vec4(0.0), _UnderlayColor, Coverage(shifted, dilate + _UnderlayDilate, pixel + _UnderlaySoftness));
    if (_OutlineWidth > 0.0) {
        color = Over(color, _OutlineColor, Coverage(field, dilate + _OutlineWidth, pixel + _OutlineSoftness));
    }
    color = Over(color, vec4(vColor.rgb, 1.0) * _FaceColor, Coverage(field, dilate, pixel));

    fragColor = ClipCanvas(vec4(color.rgb / max(color.a, 0.0001), color.a * vColor.a));
}
)";

// A type of its own gives the material its own slot among the services.
struct SharedSdfMaterial {
    Ref<Material> material;
};

}  // namespace

void RegisterSdfShader() {
    BuiltInShaders::Add(kName, kSource);
    // Passes a function instead of the material, so registering does not create it yet.
    Importers::AddBuiltIn("SdfTextMaterial", []() -> Object& { return DefaultSdfMaterial(); });
}

Material& DefaultSdfMaterial() {
    // A reference to the service's field, so that the material made below is stored there and
    // found by the next call. Whoever changes its values changes them for all texts that use it.
    Ref<Material>& material = Service<SharedSdfMaterial>().material;
    if (!material) material = Create<Material>(&BuiltInShaders::Get(kName));
    return *material;
}

}  // namespace noxa
