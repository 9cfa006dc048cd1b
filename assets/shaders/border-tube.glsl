// The rim of the arena as a tube, which glows in _Color by the strength in the second texture coordinate.
#include "border-rim.glsl"
#pragma default _Color 1 0.62 0.05 1

VARYING float vStrength;

#ifdef VERTEX
void main() {
    vStrength = aUv1.x;
    PassRim();
}
#else
uniform vec4 _Color;
const vec3 CoreColor = vec3(1.0, 0.98, 0.62);

void main() {
    float core = Ridge() * Ridge() * Ridge();
    vec3 lit = mix(_Color.rgb, CoreColor, core);
    // The root lets a light show early in its rise, while the rider is still near.
    fragColor = vec4(mix(KerbColor(), lit, sqrt(clamp(vStrength, 0.0, 1.0))), 1.0);
}
#endif
