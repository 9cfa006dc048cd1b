// The chapter road's reward piles: blended sprites that fade into the horizon with distance. With NO_TINT they keep
// their own colours.
#include "surface.glsl"
#pragma keywords NO_TINT
#pragma queue 3000
#pragma default _Blend Alpha
#pragma default _ZWrite Off
#pragma default _Horizon 0.76 0.9 0.98 1
#pragma default _DepthTintLowZ 9
#pragma default _DepthTintHighZ 46

VARYING float vDistance;

#ifdef VERTEX
void main() {
    PassSurface();
    vec3 world = ObjectToWorld(aPosition);
    vDistance = length(TowardEye(world));
    gl_Position = WorldToClip(world);
}
#else
uniform vec4 _Horizon;
uniform float _DepthTintLowZ;
uniform float _DepthTintHighZ;

void main() {
    vec4 color = SurfaceColor();
#ifndef NO_TINT
    color.rgb = mix(color.rgb, _Horizon.rgb, smoothstep(_DepthTintLowZ, _DepthTintHighZ, vDistance) * 0.85);
#endif
    fragColor = color;
}
#endif
