#include "noxa/core.glsl"
varying float vRim;
#ifdef VERTEX
void PlaceWithRim() {
    vRim = 1.0 - abs(dot(NormalToWorld(aNormal), normalize(noxa_CameraPosition - ObjectToWorld(aPosition))));
    gl_Position = ObjectToClip(aPosition);
}
#endif
