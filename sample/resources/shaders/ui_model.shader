// For a UIModelView. What differs between the model on black and on white is how much of the panel shows through.
#shader "QMW/UI/UIModel"
#queue Transparent
#property _MainTex texture black
#property _WhiteTex texture white
#include "interface.glsl"

#pass UI
#blend One OneMinusSrcAlpha
#zwrite Off
#cull Off
#fragment
uniform sampler2D _WhiteTex;

void main() {
    vec3 onBlack = texture(_MainTex, vUv).rgb;
    vec3 through = texture(_WhiteTex, vUv).rgb - onBlack;
    float alpha = 1.0 - clamp(max(through.r, max(through.g, through.b)), 0.0, 1.0);
    fragColor = ClipCanvas(vec4(onBlack * vColor.rgb, alpha) * vColor.a);
}
