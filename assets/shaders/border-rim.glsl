// What the arena's rims share. Their texture row tells the inner edge from the outer, and which way they face.
#include "common.glsl"
#pragma queue 1140
#pragma default _Cull Off
#pragma default _ZTest Always
#pragma default _ZWrite 0

// In x, 0 on the outline and 1 at the outer edge. In y, the row.
VARYING vec2 vRim;

#ifdef VERTEX
void PassRim() {
    vRim = vec2(step(0.5, aUv0.y), aUv0.y);
    gl_Position = ObjectToClip(aPosition);
}
#else
const vec3 RimLight = vec3(1.0, 1.0, 0.99);
const vec3 RimShade = vec3(0.85, 0.78, 0.64);

// 1 along the middle of the rim, and 0 at both edges.
float Ridge() {
    return max(4.0 * vRim.x * (1.0 - vRim.x), 0.0);
}

// A rounded kerb, darker on the side that faces the player.
vec3 KerbColor() {
    return mix(RimShade, RimLight, Ridge() * (1.1 - 0.45 * vRim.y));
}
#endif
