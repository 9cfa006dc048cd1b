// The trail under a player in the air: rounded dashes of _Color.
#include "trail-marks.glsl"

#ifndef VERTEX

void main() {
    vec2 place = abs(InMark(1.8));
    float dash = length(vec2(place.x, max(place.y - 0.3, 0.0) * 1.8));
    fragColor = vec4(_Color.rgb, _Color.a * 0.8 * (1.0 - smoothstep(0.6, 0.75, dash)));
}

#endif
