// A model mirrored in the top of the zones, fading with its height above them.
#pragma queue 1975
#pragma default _Opacity 0.4
#pragma default _Blend Alpha
#pragma default _ZTest Always
#pragma default _ZWrite 0
#pragma default _Cull Front
#include "common.glsl"
#include "surface.glsl"

VARYING float vFade;

#ifdef VERTEX
uniform float _Opacity;
const float FadeHeight = 3.5;

void main() {
    vec3 world = ObjectToWorld(aPosition);
    PassSurface();
    vFade = _Opacity * max(0.0, 1.0 + world.z / FadeHeight);
    gl_Position = WorldToClip(vec3(world.xy, -world.z));
}
#else
void main() {
    fragColor = vec4(SurfaceColor().rgb, vFade);
}
#endif
