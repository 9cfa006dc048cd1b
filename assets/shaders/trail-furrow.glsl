// The trail over a player underground: heaps of earth, with a seam of _Color along their ridge.
#include "trail-marks.glsl"

#ifndef VERTEX

const vec3 Earth = vec3(0.79, 0.54, 0.29);
const vec3 DeepEarth = vec3(0.48, 0.29, 0.15);

void main() {
    vec2 place = InMark(0.9);
    float heap = length(vec2(place.x, place.y * 0.7));
    vec3 color = mix(mix(_Color.rgb, Earth, smoothstep(0.3, 0.45, heap)), DeepEarth, smoothstep(0.5, 1.0, heap));
    fragColor = vec4(color, _Color.a * (1.0 - smoothstep(0.88, 1.0, heap)));
}

#endif
