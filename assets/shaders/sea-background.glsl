// The sea behind an arena: three colours from the top of the screen down. With WAVES, ripples that stay with the world.
// After the land, whose depth spares it most of the screen. Drawn as the arena's plane around the land, with
// _OnArenaPlane, it lies as deep as the background would, behind the land's cliff and shallows.
#pragma queue 1120
#pragma keywords WAVES
#pragma default _ZWrite 0
#include "common.glsl"

VARYING float vHeight;
VARYING vec2 vWorld;

#ifdef VERTEX
uniform float _OnArenaPlane;

const float FarDepth = 0.9999;

void main() {
    vec3 world = ObjectToWorld(aPosition);
    gl_Position = WorldToClip(world);
    if (_OnArenaPlane > 0.5) {
        gl_Position.z = FarDepth * gl_Position.w;
    }
    vHeight = gl_Position.y / gl_Position.w;
    // Where this line of sight meets the arena's plane.
    vec3 sight = TowardEye(world);
    vWorld = world.xy - sight.xy * (world.z / sight.z);
}
#else
uniform vec4 _ColorTop;
uniform vec4 _ColorMid;
uniform vec4 _ColorBot;

const vec2 WaveCell = vec2(9.0, 5.5);

float Foam() {
    vec2 place = vWorld / WaveCell;
    place.x += 0.5 * floor(place.y) + 0.02 * uTime.y;
    float seed = fract(sin(dot(floor(place), vec2(12.99, 78.23))) * 437.585);
    vec2 point = (fract(place) - 0.3 - 0.4 * vec2(seed, fract(seed * 7.0))) * WaveCell;
    float distance = length(vec2(max(abs(point.x) - 1.1, 0.0), point.y + 0.16 * cos(point.x * 4.2)));
    return (1.0 - smoothstep(0.05, 0.11, distance)) * abs(sin(uTime.y * 0.35 + seed * 20.0));
}

void main() {
    vec3 water = mix(_ColorMid.rgb, vHeight > 0.0 ? _ColorTop.rgb : _ColorBot.rgb, abs(vHeight));
#ifdef WAVES
    water = mix(water, vec3(1.0), 0.34 * Foam());
#endif
    fragColor = vec4(water, 1.0);
}
#endif
