// A surface's own colour: vertex colour x instance tint x _Color x _MainTex. With no texture set, none is sampled.
#include "common.glsl"
#pragma default _Color 1 1 1 1
#pragma default _MainTex_ST 1 1 0 0

VARYING vec4 vColor;
#ifdef HAS_MAIN_TEXTURE
VARYING vec2 vUv;
#endif

#ifdef VERTEX
uniform vec4 _Color;
uniform vec4 _MainTex_ST;

void PassSurface() {
    vColor = aColor * aTint * _Color;
#ifdef HAS_MAIN_TEXTURE
    vUv = (aUv0.xy * aUvRect.zw + aUvRect.xy) * _MainTex_ST.xy + _MainTex_ST.zw;
#endif
}
#else
uniform sampler2D _MainTex;

vec4 SurfaceColor() {
#ifdef HAS_MAIN_TEXTURE
    return vColor * texture(_MainTex, vUv);
#else
    return vColor;
#endif
}
#endif
