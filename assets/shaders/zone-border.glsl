// The bevel of a zone's top: its shadow _Color at the outline (v = 1), fading inward.
#include "zone-shape.glsl"
#pragma queue 1930
#pragma default _Color 0.5 0.5 0.5 1
#pragma default _Blend Alpha

VARYING float vEdge;

#ifdef VERTEX
void main() {
    vEdge = aUv0.y;
    gl_Position = WorldToClip(ZoneToWorld(aPosition));
}
#else
uniform vec4 _Color;

void main() {
    // A sample at the edge of a thin triangle may be shaded from outside it.
    float edge = clamp(vEdge, 0.0, 1.0);
    fragColor = vec4(_Color.rgb, 0.55 * edge * edge);
}
#endif
