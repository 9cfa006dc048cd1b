// The top of the arena as a picnic cloth of two creams, times _Color.
#include "common.glsl"
#pragma queue 1100
#pragma default _Color 1 1 1 1

VARYING vec2 vChecks;

#ifdef VERTEX
const float CheckSize = 8.0;

void main() {
    vec3 world = ObjectToWorld(aPosition);
    vChecks = world.xy / CheckSize;
    gl_Position = WorldToClip(world);
}
#else
uniform vec4 _Color;

const vec3 Light = vec3(0.984, 0.965, 0.918);
const vec3 Dark = vec3(0.945, 0.910, 0.831);

void main() {
    vec2 stripes = clamp((abs(fract(vChecks) - 0.5) - 0.25) * 80.0 + 0.5, 0.0, 1.0);
    fragColor = vec4(mix(Light, Dark, 0.5 * (stripes.x + stripes.y)) * _Color.rgb, 1.0);
}
#endif
