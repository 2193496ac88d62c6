// A fading copy of an actor's pose: its colours, washed towards a cold light.
#shader "Custom/Toon/Basic Replace"
#queue Transparent
#property _MainTex texture white
#property _Color color 1 1 1 1
#include "noxa/core.glsl"
uniform sampler2D _MainTex;
uniform vec4 _Color;

#pass Afterimage
#blend SrcAlpha OneMinusSrcAlpha
#zwrite Off
varying vec2 vUv;
varying vec4 vColor;
#vertex
void main() {
    vUv = aUv0.xy;
    vColor = aColor * _Color;
    gl_Position = ObjectToClip(aPosition);
}
#fragment
void main() {
    vec4 color = texture(_MainTex, vUv) * vColor;
    fragColor = vec4(mix(color.rgb, vec3(0.6, 0.85, 1.0), 0.5), color.a);
}
