// The chapter road's ground: a strip of land with its sand track and a darker side, in a sea whose light ripples. The
// pattern scrolls by the offsets of _MainTex_ST (land) and _CausticsTex_ST (sea), and fades into the horizon far off.
#include "common.glsl"
#pragma default _MainTex_ST 1 1 0 0
#pragma default _CausticsTex_ST 1 1 0 0
#pragma default _Land 0.984 0.965 0.918 1
#pragma default _LandSide 0.851 0.78 0.639 1
#pragma default _Track 0.894 0.827 0.682 1
#pragma default _SeaNear 0.361 0.784 0.949 1
#pragma default _SeaFar 0.173 0.525 0.871 1
#pragma default _Horizon 0.76 0.9 0.98 1
#pragma default _HalfWidth 3.2
#pragma default _FogStart 22
#pragma default _FogEnd 48

VARYING vec2 vGround;
VARYING float vDistance;

#ifdef VERTEX
uniform vec4 _MainTex_ST;

void main() {
    vec3 world = ObjectToWorld(aPosition);
    // x across the road, y along it in road units.
    vGround = vec2(aUv0.x, aUv0.y);
    vDistance = length(TowardEye(world));
    gl_Position = WorldToClip(world);
}
#else
uniform vec4 _MainTex_ST;
uniform vec4 _CausticsTex_ST;
uniform vec4 _Land;
uniform vec4 _LandSide;
uniform vec4 _Track;
uniform vec4 _SeaNear;
uniform vec4 _SeaFar;
uniform vec4 _Horizon;
uniform float _HalfWidth;
uniform float _FogStart;
uniform float _FogEnd;

float Dots(vec2 p) {
    vec2 cell = fract(p * vec2(0.9, 0.9)) - 0.5;
    return clamp((0.012 - dot(cell, cell)) * 200.0, 0.0, 1.0);
}

float Ripples(vec2 p) {
    float a = sin(p.x * 1.7 + sin(p.y * 0.9) * 1.6);
    float b = sin(p.y * 1.3 - sin(p.x * 0.7) * 2.0);
    return smoothstep(0.82, 0.98, abs(a * b));
}

void main() {
    // The scroll offsets are in texture units: 20 road units to one.
    float along = vGround.y - _MainTex_ST.w * 20.0;
    float alongSea = vGround.y - _CausticsTex_ST.w * 20.0;
    float x = vGround.x;
    // The shore swings a little from side to side as the road goes by.
    float shore = _HalfWidth + 0.35 * sin(along * 0.45) + 0.2 * sin(along * 1.3 + 1.0);
    float ax = abs(x);
    float edge = fwidth(ax) + 0.01;

    vec3 land = _Land.rgb * (1.0 - 0.05 * Dots(vec2(x, along)));
    float track = 1.0 - smoothstep(0.62 - edge, 0.62 + edge, ax);
    land = mix(land, _Track.rgb, track * 0.55);
    float dashes = step(0.5, fract(along * 0.5)) * (1.0 - smoothstep(0.05, 0.07 + edge, ax));
    land = mix(land, _Land.rgb, dashes * 0.9);

    float seaDepth = clamp((ax - shore) / 6.0, 0.0, 1.0);
    vec3 sea = mix(_SeaNear.rgb, _SeaFar.rgb, seaDepth);
    sea += vec3(0.18) * Ripples(vec2(x * 0.8, alongSea * 0.8)) * (1.0 - seaDepth * 0.5);

    float side = smoothstep(shore - edge, shore + edge, ax);
    float sideBand = smoothstep(shore + 0.22 - edge, shore + 0.22 + edge, ax);
    vec3 color = mix(land, _LandSide.rgb, side);
    color = mix(color, sea, sideBand);
    // Foam where the sea meets the land's side.
    float foam = (1.0 - smoothstep(0.0, 0.18, ax - shore - 0.22)) * sideBand;
    color = mix(color, vec3(1.0), foam * 0.6);

    float fog = smoothstep(_FogStart, _FogEnd, vDistance);
    fragColor = vec4(mix(color, _Horizon.rgb, fog), 1.0);
}
#endif
