// A disc of _Color on a quad, with a wave that runs from its middle to its rim _PulseFrequency times a second.
#include "common.glsl"
#pragma queue 1980
#pragma default _Color 1 1 1 0.4
#pragma default _PulseFrequency 1.2
#pragma default _Blend Alpha
#pragma default _ZTest Always
#pragma default _ZWrite 0

#include "centred-quad.glsl"

#ifndef VERTEX
uniform vec4 _Color;
uniform float _PulseStartTime;
uniform float _PulsePhaseOffset;
uniform float _PulseFrequency;

void main() {
    float radius = length(vOffset);
    float wave = fract(radius - (uTime.x - _PulseStartTime) * _PulseFrequency - _PulsePhaseOffset);
    float crest = wave * wave * min(1.0, (1.0 - wave) * 30.0);
    fragColor = vec4(_Color.rgb, _Color.a * (0.4 + 0.6 * crest) * step(radius, 1.0));
}
#endif
