// What every shader starts with: the camera, the light, the vertex and the ways from one space to the next.

uniform mat4 uView;
uniform mat4 uViewProjection;
// The eye's position with w = 1; for an orthographic camera, the direction toward it with w = 0.
uniform vec4 uEye;
// Toward the light.
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
// Game seconds in x, unscaled seconds in y.
uniform vec2 uTime;
uniform vec2 uTargetSize;

vec3 TowardEye(vec3 world) {
    return uEye.xyz - world * uEye.w;
}

#ifdef VERTEX
#define VARYING out

layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aUv0;
layout(location = 4) in vec4 aUv1;
layout(location = 5) in vec4 aUv2;
layout(location = 6) in vec4 aUv3;
layout(location = 7) in mat4 aTransform;
layout(location = 11) in vec4 aTint;
layout(location = 12) in vec4 aUvRect;

vec3 ObjectToWorld(vec3 position) {
    return (aTransform * vec4(position, 1.0)).xyz;
}

vec4 WorldToClip(vec3 world) {
    return uViewProjection * vec4(world, 1.0);
}

vec4 ObjectToClip(vec3 position) {
    return WorldToClip(ObjectToWorld(position));
}

// By the cofactors, which keep a normal upright on a squashed or mirrored model.
vec3 NormalToWorld(vec3 normal) {
    mat3 axes = mat3(aTransform);
    mat3 cofactors = mat3(cross(axes[1], axes[2]), cross(axes[2], axes[0]), cross(axes[0], axes[1]));
    return normalize(cofactors * normal) * (dot(axes[0], cofactors[0]) < 0.0 ? -1.0 : 1.0);
}
#else
#define VARYING in

layout(location = 0) out vec4 fragColor;
#endif
