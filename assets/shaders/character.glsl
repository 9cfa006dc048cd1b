// Characters, from CharacterGenerator. The vertex's alpha tells outline (0) from flat (0.5) and lit (1); aUv0 is the
// swing of its limb and aUv1 its way to the closed eye. _Pose holds the bend in xy, the swing in z and the eyelids in w.
#include "toy-light.glsl"
#pragma default _Cull Back
#pragma default _Color 1 1 1 1
#pragma default _Gloss 0.6
#pragma default _OutlineWidth 0.036
#pragma default _Flash 1 1 1 0

VARYING vec4 vColor;
VARYING vec3 vNormal;
VARYING vec3 vEye;
VARYING float vFlash;

#ifdef VERTEX
uniform vec4 _Color;
uniform vec4 _Pose;
uniform float _OutlineWidth;
uniform float _BlinkIntensity;
uniform float _BlinkFadeEnabled;
uniform float _FadeStart;
uniform float _FadeEnd;

// A far character keeps a line of this share of the picture's height, or it would melt into its own zone.
const float LeastOutlineOnScreen = 0.002;
const float WidestOutline = 0.075;

float OutlineWidth() {
    vec3 toClipY = vec3(uViewProjection[0].y, uViewProjection[1].y, uViewProjection[2].y);
    float pictureHeight = 2.0 * ObjectToClip(vec3(0.0)).w / max(length(toClipY) * length(aTransform[1].xyz), 1e-6);
    return max(_OutlineWidth, min(LeastOutlineOnScreen * pictureHeight, WidestOutline));
}

void main() {
    float isOutline = step(aColor.a, 0.25);
    vec3 position = aPosition + aUv0.xyz * _Pose.z + aUv1.xyz * _Pose.w + aNormal * (OutlineWidth() * isOutline);
    position.xz += _Pose.xy * (0.4 * position.y * position.y);

    vec3 world = ObjectToWorld(position);
    vColor = vec4(aColor.rgb * aTint.rgb * _Color.rgb, step(0.75, aColor.a));
    vNormal = NormalToWorld(aNormal);
    vEye = normalize(TowardEye(world));
    float fade = clamp((position.y - _FadeStart) / max(_FadeEnd - _FadeStart, 0.001), 0.0, 1.0);
    vFlash = _BlinkIntensity * (1.0 - fade * _BlinkFadeEnabled);
    gl_Position = WorldToClip(world);
}
#else
uniform float _Gloss;
uniform vec4 _Flash;

const float Rim = 0.45;
// From the eye, so that a face is bright wherever the scene's light stands.
const float FillLight = 0.62;

void main() {
    vec3 normal = normalize(vNormal);
    vec3 lit = ToyLight(vColor.rgb, normal, vEye, _Gloss, Rim);
    lit = mix(lit, max(lit, vColor.rgb), FillLight * clamp(dot(normal, vEye), 0.0, 1.0));
    vec3 color = mix(vColor.rgb, lit, vColor.a);
    fragColor = vec4(mix(color, _Flash.rgb, max(_Flash.a, vFlash)), 1.0);
}
#endif
