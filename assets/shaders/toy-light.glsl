// The light on a soft plastic toy, for any shader that draws a solid.
#include "common.glsl"

// Shadows deepen a colour and lean toward violet, so that nothing turns grey.
const vec3 ShadeTint = vec3(0.72, 0.70, 0.86);
const vec3 BounceLight = vec3(0.13, 0.12, 0.13);

vec3 ToyLight(vec3 albedo, vec3 normal, vec3 eye, float gloss, float rim) {
    float facing = dot(normal, uLightDirection);
    float lit = smoothstep(-0.35, 0.85, facing);
    vec3 shade = albedo * mix(albedo, vec3(1.0), 0.62) * ShadeTint;
    vec3 color = mix(shade, albedo, lit * uLightColor);

    float edge = 1.0 - clamp(dot(normal, eye), 0.0, 1.0);
    edge *= edge * edge;
    color += edge * rim * mix(BounceLight + 0.3 * albedo, vec3(0.22), lit);

    float mirror = dot(normal, normalize(uLightDirection + eye));
    float highlight = 0.5 * smoothstep(0.972, 0.988, mirror) + 0.16 * smoothstep(0.8, 1.0, mirror);
    return mix(color, vec3(1.0), highlight * gloss * uLightColor);
}
