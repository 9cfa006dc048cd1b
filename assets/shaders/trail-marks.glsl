// The trail of a player who is off the ground. The including shader draws its marks from vPlace.
#include "common.glsl"
#pragma queue 1400
#pragma default _Color 1 1 1 1
#pragma default _Blend Alpha
#pragma default _ZTest Always
#pragma default _ZWrite 0

// The way across from -1 to 1, and the distance from the trail's start.
VARYING vec2 vPlace;

#ifdef VERTEX

void main() {
    vPlace = vec2(aUv0.y * 2.0 - 1.0, aUv1.x);
    gl_Position = ObjectToClip(aPosition);
}

#else

uniform vec4 _Color;

// Where the pixel lies in its mark, from -1 to 1 both ways, when marks follow each other at that distance.
vec2 InMark(float spacing) {
    return vec2(vPlace.x, fract(vPlace.y / spacing) * 2.0 - 1.0);
}

#endif
