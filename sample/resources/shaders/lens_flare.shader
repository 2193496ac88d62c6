// Spreads out the quads of a flare mesh, whose vertices all lie at the source.
#shader "NoxaShader/Effect/LensFlare"
#queue Overlay
#property _MainTex texture black
#include "noxa/core.glsl"
uniform sampler2D _MainTex;
uniform vec4 _Color;       // The source's colour, and what the fog lets through.
uniform vec4 _Scale;       // In view space, negated: half the side of an element of size 1, and its diagonal if it turns.
uniform float _Occlusion;  // 1 while the source is in plain sight.

#pass Flare
#blend One One Zero One
#ztest Off
#zwrite Off
#cull Off
varying vec2 vUv;
varying vec3 vColor;
#vertex
void main() {
    float position = aUv1.x, size = aUv1.y;
    bool turns = aUv1.z > 0.5 && _Scale.zw != vec2(0.0);
    bool fades = aColor.a > 0.5;

    vec2 corner = turns ? -_Scale.zw : -_Scale.xy;
    for (float quarter = 0.5; quarter < aUv0.z; ++quarter) corner = vec2(-corner.y, corner.x);

    // Position 1 is the middle of the view. An element that does not fade shrinks away instead.
    vec4 seen = noxa_View * vec4(ObjectToWorld(aPosition), 1.0);
    seen.xy = seen.xy * (1.0 - position) + corner * size * (fades ? 1.0 : _Occlusion);
    gl_Position = noxa_Projection * seen;
    gl_Position.z = 0.0;

    vUv = aUv0.xy;
    vColor = pow(aColor.rgb + 1e-6, vec3(1.0 / 2.2)) * mix(vec3(1.0), _Color.rgb, aUv1.w) * _Color.a * (fades ? _Occlusion : 1.0);
}
#fragment
void main() {
    vec4 picture = texture(_MainTex, vUv);
    fragColor = vec4(picture.rgb * picture.a * vColor, 0.0);
}
