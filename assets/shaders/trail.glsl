// A trail of wet paint in _Color, paler along its middle. Ripples of _GlowColor run back from its head.
#include "common.glsl"
#pragma queue 1400
#pragma default _Color 1 1 1 1
#pragma default _GlowColor 0 0 0 0
#pragma default _Blend Alpha
#pragma default _ZTest Always
#pragma default _ZWrite 0

VARYING vec4 vColor;
// The way across from -1 to 1, and the distance behind the head.
VARYING vec2 vPlace;

#ifdef VERTEX
uniform vec4 _Color;
uniform float _TrailLength;

void main() {
    vColor = _Color * aTint;
    vPlace = vec2(aUv0.y * 2.0 - 1.0, _TrailLength - aUv1.x);
    gl_Position = ObjectToClip(aPosition);
}
#else
uniform vec4 _GlowColor;

const float GlowReach = 9.0;
// In a zone's groove the trail lies on dark paint. Bringing most of the land's colour along keeps it as bright there.
const vec3 Land = vec3(0.984, 0.965, 0.918);
const float Cover = 1.3;

void main() {
    float middle = 1.0 - vPlace.x * vPlace.x;
    float ripple = abs(fract((vPlace.y - middle * 0.5) * 0.45 - uTime.x * 2.5) * 2.0 - 1.0);
    float glow = ripple * middle * clamp(min(vPlace.y, 1.0 - vPlace.y / GlowReach), 0.0, 1.0);
    vec3 color = mix(vColor.rgb, vec3(1.0), 0.14 * middle) + _GlowColor.rgb * (_GlowColor.a * glow * 0.5);
    fragColor = vec4(mix(Land, color, 1.0 / Cover), min(1.0, vColor.a * Cover));
}
#endif
