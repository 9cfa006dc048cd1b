// A model flattened onto the floor at _FloorZ. _Light holds how far each unit of height slides it (xy) and how it is
// stretched (zw). With UPRIGHT the model stands along +y, on the plane through _PlaneOrigin, or else at y = _FloorZ.
#include "common.glsl"
#pragma keywords UPRIGHT
#pragma default _ShadowColor 0.137 0.165 0.302 0.24
#pragma default _ShadowScale 1
#pragma default _HeightScale 0
#pragma default _Light 0.2 -0.35 1 1
#pragma default _Blend Alpha
#pragma default _ZTest Always
#pragma default _ZWrite 0

#ifdef VERTEX
uniform float _FloorZ;
uniform float _ShadowScale;
uniform float _HeightScale;
uniform vec4 _Light;
uniform vec4 _PlaneOrigin;
uniform vec4 _PlaneNormal;

#ifdef UPRIGHT
// A screen's camera sees a level floor edge on, so the floor is tipped toward it.
const float Tip = 0.3;

vec3 Flatten(vec3 origin, vec3 offset) {
    bool hasPlane = dot(_PlaneNormal.xyz, _PlaneNormal.xyz) > 0.0;
    vec3 normal = hasPlane ? normalize(_PlaneNormal.xyz) : vec3(0.0, 1.0, 0.0);
    vec3 onPlane = hasPlane ? _PlaneOrigin.xyz : vec3(0.0, _FloorZ, 0.0);
    vec3 world = origin + offset * _ShadowScale;
    world -= normal * dot(normal, world - onPlane);
    return world + normal * (offset.z * Tip * step(0.99, normal.y));
}
#else
vec3 Flatten(vec3 origin, vec3 offset) {
    float scale = max(0.0, _ShadowScale + (origin.z - _FloorZ) * _HeightScale);
    return vec3(origin.xy + (offset.xy - _Light.xy * offset.z) * _Light.zw * scale, _FloorZ);
}
#endif

void main() {
    vec3 origin = aTransform[3].xyz;
    gl_Position = WorldToClip(Flatten(origin, ObjectToWorld(aPosition) - origin));
}
#else
uniform vec4 _ShadowColor;

void main() {
    fragColor = _ShadowColor;
}
#endif
