// Flat and blended: sprites, lines, trails and particles.
#include "unlit.glsl"
#pragma queue 3000
#pragma default _Blend Alpha
#pragma default _ZWrite Off
