// A dimming that is lighter in the middle and darkest at the corners. UIWriteUvs gives each corner of the graphic its
// place in the rectangle (extra.xy, from 0 to 1), which this shader reads as the distance from the middle.
#include "canvas_common.glsl"

#ifndef VERTEX
void main() {
    vec4 color = CanvasFinish(CanvasPaint());
    float reach = length((vExtra.xy - 0.5) * vec2(1.0, 1.25));
    color.a *= mix(0.45, 1.0, smoothstep(0.15, 0.7, reach));
    fragColor = color;
}
#endif
