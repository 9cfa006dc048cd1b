// A layer of a zone in one flat _Color: its underside, its walls, or a pass for the stencil alone.
#pragma queue 1300
#pragma default _Color 0.5 0.5 0.5 1
#include "zone-shape.glsl"
#include "zone-sweep.glsl"

#ifdef VERTEX
void main() {
    vec3 world = ZoneToWorld(aPosition);
    PassSweep(world);
    gl_Position = WorldToClip(world);
}
#else
uniform vec4 _Color;

void main() {
    fragColor = vec4(Sweep(_Color.rgb), _Color.a);
}
#endif
