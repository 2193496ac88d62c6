// The vertex stage of the interface's shaders.
#include "noxa/ui.glsl"

uniform sampler2D _MainTex;
varying vec2 vUv;
varying vec4 vColor;

#ifdef VERTEX
void main() {
    vUv = aUv0.xy;
    vColor = aColor;
    PassCanvasPosition();
    gl_Position = ObjectToClip(aPosition);
}
#endif
