// Cuts a model or an effect that stands in a panel at the edge of its mask. The rectangles are in world units.
uniform vec4 _ClipRect;
uniform float _UseUIRectClip, _UseUIAlphaClip; // Of UIParticleRenderer and UIModelRenderer.
uniform float _MinX, _MinY, _MaxX, _MaxY;      // Of UIMaskWithEffect.

#ifndef VERTEX
bool IsInside(vec2 point, vec4 rect) { return all(greaterThan(point, rect.xy)) && all(lessThan(point, rect.zw)); }

void ClipToPanel(vec3 world) {
    if (_UseUIRectClip + _UseUIAlphaClip > 0.0 && !IsInside(world.xy, _ClipRect)) discard;
    if (_MaxX > _MinX && !IsInside(world.xy, vec4(_MinX, _MinY, _MaxX, _MaxY))) discard;
}
#endif
