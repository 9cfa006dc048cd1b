// The top of a zone: _Color, times _MainTex if there is one. It stays off what is marked as covered, and marks the
// rest as its own. HUE_SHIFT_ON turns its colours, so that one texture serves many players.
#pragma queue 1920
#pragma keywords HUE_SHIFT_ON
#include "zone-shape.glsl"
#include "zone-sweep.glsl"
#include "surface.glsl"
#include "ground-dots.glsl"
#pragma default _StencilRef 32
#pragma default _StencilComp Equal
#pragma default _StencilReadMask 128
#pragma default _StencilPass Replace

#ifdef VERTEX
void main() {
    vec3 world = ZoneToWorld(aPosition);
    PassSurface();
    PassSweep(world);
    PassDots(world);
    gl_Position = WorldToClip(world);
}
#else
// In turns, and as amounts to add.
uniform float _HueOffset;
uniform float _SaturationOffset;
uniform float _ValueOffset;

vec3 ShiftHue(vec3 color) {
    const vec3 Gray = vec3(0.57735);
    float angle = _HueOffset * 6.28319;
    vec3 level = Gray * dot(Gray, color);
    vec3 chroma = (color - level) * cos(angle) + cross(Gray, color) * sin(angle);
    return level + chroma * (1.0 + _SaturationOffset) + _ValueOffset;
}

void main() {
    vec3 color = SurfaceColor().rgb;
#ifndef HAS_MAIN_TEXTURE
    color = mix(color, vec3(1.0), 0.11 * Dots());
#endif
#ifdef HUE_SHIFT_ON
    color = ShiftHue(color);
#endif
    fragColor = vec4(Sweep(color), 1.0);
}
#endif
