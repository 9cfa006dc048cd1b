// What all layers of a zone share: they swell from _OriginOS as _Inflate goes from 0 to 1, and are painted in the
// order of their queues, whatever their depth.
#pragma default _Inflate 1
#pragma default _ZTest Always
#pragma default _ZWrite 0
#include "common.glsl"

#ifdef VERTEX
uniform vec4 _OriginOS;
uniform float _Inflate;

vec3 ZoneToWorld(vec3 position) {
    return ObjectToWorld(vec3(mix(_OriginOS.xy, position.xy, _Inflate), position.z));
}
#endif
