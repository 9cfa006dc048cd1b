// A faint five-petalled flower on each quad. It lies just under the land, and is drawn only where that is in front.
#include "common.glsl"
#pragma queue 1200
#pragma default _Color 0.85 0.78 0.64 0.36
#pragma default _Blend Alpha
#pragma default _ZTest Greater
#pragma default _ZWrite 0

#include "centred-quad.glsl"

#ifndef VERTEX
uniform vec4 _Color;

const float Sharpness = 9.0;

void main() {
    float radius = length(vOffset);
    float petals = 0.5 + 0.42 * abs(cos(2.5 * atan(vOffset.y, vOffset.x + 0.0001)));
    float inside = clamp(min(petals - radius, radius - 0.18) * Sharpness, 0.0, 1.0);
    fragColor = vec4(_Color.rgb, _Color.a * inside);
}
#endif
