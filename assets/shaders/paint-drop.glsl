// A particle as a glossy bead of paint, which shows even against paint of its own colour. It needs no texture: its
// quad's corners come in turn, four to a particle.
#include "common.glsl"
#pragma queue 3000
#pragma default _Blend Alpha
#pragma default _ZWrite 0

VARYING vec4 vColor;
VARYING vec2 vOffset;

#ifdef VERTEX
const vec2 Corners[4] = vec2[4](vec2(-1.0, -1.0), vec2(-1.0, 1.0), vec2(1.0, 1.0), vec2(1.0, -1.0));

void main() {
    vColor = aColor;
    vOffset = Corners[gl_VertexID % 4];
    gl_Position = ObjectToClip(aPosition);
}
#else
void main() {
    float fromLight = distance(vOffset, vec2(-0.25, 0.35));
    vec3 color = vColor.rgb * (1.12 - 0.42 * smoothstep(0.6, 1.3, fromLight));
    color = mix(color, vec3(1.0), 0.85 - 0.85 * smoothstep(0.12, 0.42, fromLight));
    fragColor = vec4(color, vColor.a * (1.0 - smoothstep(0.82, 1.0, length(vOffset))));
}
#endif
