// For a UIRenderTextureRenderer. Its texture's alpha is how much of the panel shows through the model.
#shader "Noxa/UI/ModelTexture"
#queue Transparent
#property _MainTex texture white
#include "interface.glsl"

#pass UI
#blend One OneMinusSrcAlpha
#zwrite Off
#cull Off
#fragment
void main() {
    vec4 model = texture(_MainTex, vUv);
    fragColor = ClipCanvas(vec4(model.rgb * vColor.rgb, 1.0 - model.a) * vColor.a);
}
