// The score multiplier's shimmer, within _Radius of _Origin. A zone's top shows _MainTex, its sides a darker _EdgeTex.
#pragma queue 1940
#pragma default _Color 1 1 1 1
#include "zone-shape.glsl"
#pragma default _Blend Alpha

VARYING vec2 vGround;

#ifdef VERTEX
void main() {
    vec3 world = ZoneToWorld(aPosition);
    vGround = world.xy;
    gl_Position = WorldToClip(world);
}
#else
uniform vec4 _Color;
uniform vec4 _Origin;
uniform float _Radius;
uniform sampler2D _MainTex;
uniform sampler2D _EdgeTex;

void main() {
    vec2 uv = vGround * 0.05 + uTime.x * 0.04;
#ifdef HAS_MAIN_TEXTURE
    vec3 shimmer = texture(_MainTex, uv).rgb;
#else
    vec3 shimmer = texture(_EdgeTex, uv).rgb * 0.75;
#endif
    float reached = clamp(_Radius - distance(vGround, _Origin.xy), 0.0, 1.0);
    fragColor = vec4(shimmer * _Color.rgb, _Color.a * reached);
}
#endif
