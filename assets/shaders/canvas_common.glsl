// What every canvas shader shares: the vertex stage, and the pieces of the fragment stage.
// The packing of the attributes is CanvasGeometry's.
#pragma queue 3000
#pragma default _Blend Alpha
#pragma default _ZWrite 0
#include "common.glsl"

VARYING vec4 vColor;
VARYING vec2 vUv;
VARYING vec4 vExtra;
VARYING vec3 vClipOffsetAndShine;
flat VARYING vec4 vShape;
flat VARYING vec4 vClip;   // half size, corner radius, softness
flat VARYING vec4 vFinish; // edge, softness, greyness, shine strength
flat VARYING ivec2 vPaintAndSlot;

#ifdef VERTEX

void main() {
    int flags = int(aNormal.x);
    int clipEdge = int(aNormal.y);
    vColor = aColor;
    vUv = aUv0.xy;
    vExtra = aUv1;
    vShape = aUv2;
    vClipOffsetAndShine = vec3(aPosition.xy - aUv3.xy, aNormal.z);
    vClip = vec4(aUv3.zw, min(float(clipEdge & 4095), min(aUv3.z, aUv3.w)), float(clipEdge >> 12));
    vFinish = vec4(aUv0.zw, float((flags >> 6) & 255) / 255.0, float(flags >> 14) / 255.0);
    vPaintAndSlot = ivec2(flags & 7, (flags >> 3) & 7);
    gl_Position = ObjectToClip(aPosition);
}

#else

const int PaintSprite = 0;
const int PaintSilhouette = 1;
const int PaintGlyph = 2;
const int PaintBox = 3;

uniform sampler2D _MainTex;
uniform sampler2D _Texture1;
uniform sampler2D _Texture2;
uniform sampler2D _Texture3;
uniform sampler2D _Glyphs;
uniform float _AlphaCutoff;

// Branches on flat values are the same for a whole triangle, so derivatives inside them are sound.
vec4 SampleSprite(vec2 uv) {
#ifdef NO_TEXTURES
    return vec4(1.0);
#else
    int slot = vPaintAndSlot.y;
    if (slot > 3) return vec4(1.0);
#ifdef ONE_TEXTURE
    return texture(_MainTex, uv);
#else
    if (slot == 0) return texture(_MainTex, uv);
    if (slot == 1) return texture(_Texture1, uv);
    if (slot == 2) return texture(_Texture2, uv);
    return texture(_Texture3, uv);
#endif
#endif
}

float PixelSize(vec2 point) {
    return max(0.5 * (length(dFdx(point)) + length(dFdy(point))), 1e-5);
}

float BoxDistance(vec2 point, vec2 halfSize, float radius) {
    vec2 corner = abs(point) - halfSize + radius;
    return length(max(corner, 0.0)) + min(max(corner.x, corner.y), 0.0) - radius;
}

// The arc lies evenly about +x, and `end` is the direction of its upper end.
float ArcDistance(vec2 point, float radius, vec2 end) {
    vec2 folded = vec2(point.x, abs(point.y));
    bool beyondEnd = end.x * folded.y > end.y * folded.x;
    return beyondEnd ? length(folded - end * radius) : abs(length(folded) - radius);
}

float Coverage(float distance, float pixel, float softness) {
    float reach = max(0.7 * pixel, softness);
    return 1.0 - smoothstep(-reach, reach, distance);
}

float ShapeCoverage() {
    float halfStroke = 0.5 * vFinish.x;
    float distance;
    if (vPaintAndSlot.x == PaintBox) {
        distance = BoxDistance(vUv, vShape.xy, vUv.y > 0.0 ? vShape.z : vShape.w);
        if (halfStroke > 0.0) distance = abs(distance + halfStroke) - halfStroke;
    } else {
        distance = ArcDistance(vUv, vShape.x, vShape.zw) - halfStroke;
    }
    return Coverage(distance, PixelSize(vUv), vFinish.y);
}

// The sprite, glyph or shape at this pixel, before the vertex colour.
vec4 CanvasPaint() {
    int paint = vPaintAndSlot.x;
#ifndef NO_SPRITES
    if (paint <= PaintSilhouette) {
        vec4 texel = SampleSprite(vUv);
        return paint == PaintSprite ? texel : vec4(1.0, 1.0, 1.0, texel.a);
    }
#endif
#ifndef NO_GLYPHS
    if (paint == PaintGlyph) {
        float field = texture(_Glyphs, vUv).r;
        float pixel = max(length(vec2(dFdx(field), dFdy(field))), 1e-4);
        return vec4(1.0, 1.0, 1.0, Coverage(vFinish.x - field, pixel, vFinish.y));
    }
#endif
#ifndef NO_SHAPES
    return vec4(1.0, 1.0, 1.0, ShapeCoverage());
#else
    return vec4(1.0);
#endif
}

// Applies the vertex colour, greying, shine and masks.
vec4 CanvasFinish(vec4 paint) {
    if (paint.a < _AlphaCutoff) discard;
    vec4 color = paint * vColor;
    color.rgb = mix(color.rgb, vec3(dot(color.rgb, vec3(0.3, 0.59, 0.11))), vFinish.z);
    color.rgb = mix(color.rgb, vec3(1.0), vFinish.w * (1.0 - smoothstep(0.2, 1.0, abs(vClipOffsetAndShine.z))));

    vec2 offset = vClipOffsetAndShine.xy;
    float halfFade = 0.5 * vClip.w;
    color.a *= Coverage(BoxDistance(offset, vClip.xy, vClip.z) + halfFade, PixelSize(offset), halfFade);
    return color;
}

#endif
