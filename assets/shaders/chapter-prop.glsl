// The chapter road's props: toy-lit models that fade into the horizon with distance. With NO_TINT they are lit only.
#include "surface.glsl"
#include "toy-light.glsl"
#pragma keywords NO_TINT
#pragma default _Cull Back
#pragma default _Gloss 0.6
#pragma default _Rim 0.6
#pragma default _Horizon 0.76 0.9 0.98 1
#pragma default _DepthTintLowZ 9
#pragma default _DepthTintHighZ 46

VARYING vec3 vNormal;
VARYING vec3 vEye;
VARYING float vDistance;

#ifdef VERTEX
void main() {
    PassSurface();
    vec3 world = ObjectToWorld(aPosition);
    vNormal = NormalToWorld(aNormal);
    vec3 toward = TowardEye(world);
    vEye = normalize(toward);
    vDistance = length(toward);
    gl_Position = WorldToClip(world);
}
#else
uniform float _Gloss;
uniform float _Rim;
uniform vec4 _Horizon;
uniform float _DepthTintLowZ;
uniform float _DepthTintHighZ;

void main() {
    vec4 surface = SurfaceColor();
    vec3 color = ToyLight(surface.rgb, normalize(vNormal), vEye, _Gloss, _Rim);
#ifndef NO_TINT
    color = mix(color, _Horizon.rgb, smoothstep(_DepthTintLowZ, _DepthTintHighZ, vDistance) * 0.85);
#endif
    fragColor = vec4(color, surface.a);
}
#endif
