// A repeating texture that slides by the speed (xy) and the phase (zw) which UIScrollEffect writes.
#include "canvas_common.glsl"

#ifndef VERTEX
void main() {
    fragColor = CanvasFinish(SampleSprite(vUv + fract(vExtra.xy * uTime.y + vExtra.zw)));
}
#endif
