// For a CircleShaderController: a shade with a round hole of radius _Slider, in the canvas's units.
#shader "Noxa/UI/Highlight"
#queue Transparent
#property _MainTex texture white
#property _Center vector 0 0 0 0
#property _Slider float 0
#include "interface.glsl"

#pass UI
#blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
#zwrite Off
#cull Off
#fragment
uniform vec4 _Center;
uniform float _Slider;

void main() {
    float shade = clamp(distance(vCanvasPosition, _Center.xy) - _Slider, 0.0, 1.0);
    fragColor = ClipCanvas(texture(_MainTex, vUv) * vec4(vColor.rgb, vColor.a * shade));
}
