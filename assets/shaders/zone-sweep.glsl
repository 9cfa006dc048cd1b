// The effects that cross a zone's layers in a circle of _Radius around _Origin. A creation shows what lies inside the
// circle; a transition and a destruction leave what lies outside, the latter with an edge frayed by _DissolveTex.
#pragma keywords ZONE_CREATION_ON ZONE_TRANSITION_ON ZONE_DESTRUCTION_ON

#if defined(ZONE_CREATION_ON) || defined(ZONE_TRANSITION_ON) || defined(ZONE_DESTRUCTION_ON)
#define ZONE_SWEEP
VARYING vec2 vGround;
#endif

#ifdef VERTEX
void PassSweep(vec3 world) {
#ifdef ZONE_SWEEP
    vGround = world.xy;
#endif
}
#else
uniform vec4 _Origin;
uniform float _Radius;
uniform sampler2D _DissolveTex;

const float FrontWidth = 2.5;
const float FrayWidth = 4.0;
const float FrayScale = 0.06;

// Discards what the effect hides, and lights up what lies at its front.
vec3 Sweep(vec3 color) {
#ifdef ZONE_SWEEP
    float shown = distance(vGround, _Origin.xy) - _Radius;
#if defined(ZONE_DESTRUCTION_ON)
    shown -= texture(_DissolveTex, vGround * FrayScale).r * min(FrayWidth, _Radius);
#elif defined(ZONE_CREATION_ON)
    shown = -shown;
#endif
    if (shown < 0.0) {
        discard;
    }
    return mix(color, vec3(1.0), 0.45 * (1.0 - smoothstep(0.0, FrontWidth, shown)));
#else
    return color;
#endif
}
#endif
