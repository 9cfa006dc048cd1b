// The top of the arena: _Color with darker dots, or times _MainTex if there is one.
#pragma queue 1100
#include "common.glsl"
#include "surface.glsl"
#include "ground-dots.glsl"

#ifdef VERTEX
void main() {
    vec3 world = ObjectToWorld(aPosition);
    PassSurface();
    PassDots(world);
    gl_Position = WorldToClip(world);
}
#else
const vec3 DotShade = vec3(0.07, 0.09, 0.14);

void main() {
    vec3 color = SurfaceColor().rgb;
#ifndef HAS_MAIN_TEXTURE
    color -= DotShade * Dots();
#endif
    fragColor = vec4(color, 1.0);
}
#endif
