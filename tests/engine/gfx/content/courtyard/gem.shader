#shader "Courtyard/Gem"
#property _Color color 0.1 0.9 0.6 1
#include "rim.glsl"
uniform vec4 _Color;

#pass Body
#vertex
void main() { PlaceWithRim(); }
#fragment
void main() { fragColor = _Color * (0.6 + 2.0 * vRim); }

#pass Hidden
#tag Highlight
#ztest Greater
#zwrite Off
#blend One One
#vertex
void main() { PlaceWithRim(); }
#fragment
void main() { fragColor = _Color * (0.8 + vRim); }
