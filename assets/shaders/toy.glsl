// Characters and props. _Gloss runs from matt (0) to wet (1); _Flash covers the model by its alpha, for hits and
// silhouettes; _Emission is added.
#include "surface.glsl"
#include "toy-light.glsl"
#pragma default _Cull Back
#pragma default _Gloss 0.8
#pragma default _Rim 0.7
#pragma default _Flash 1 1 1 0
#pragma default _Emission 0 0 0 0

VARYING vec3 vNormal;
VARYING vec3 vEye;

#ifdef VERTEX
void main() {
    PassSurface();
    vec3 world = ObjectToWorld(aPosition);
    vNormal = NormalToWorld(aNormal);
    vEye = normalize(TowardEye(world));
    gl_Position = WorldToClip(world);
}
#else
uniform float _Gloss;
uniform float _Rim;
uniform vec4 _Flash;
uniform vec4 _Emission;

void main() {
    vec4 surface = SurfaceColor();
    vec3 color = ToyLight(surface.rgb, normalize(vNormal), vEye, _Gloss, _Rim) + _Emission.rgb;
    fragColor = vec4(mix(color, _Flash.rgb, _Flash.a), surface.a);
}
#endif
