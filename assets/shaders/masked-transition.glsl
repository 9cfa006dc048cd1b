// A curtain with a hole. vUv runs from 0 to 1 across the hole; vExtra is where its sprite lies in the atlas, and empty
// for a round hole. A quad whose vShape.x is set draws the hole's shape itself, filled, and nothing around it.
#include "canvas_common.glsl"

#ifndef VERTEX
void main() {
    float opacity = SampleSprite(vExtra.xy + clamp(vUv, 0.0, 1.0) * vExtra.zw).a;
    float inside = vExtra.z > 0.0 ? opacity - 0.5 : 0.5 - length(vUv - 0.5);
    // Sharpened to one pixel, however far the sprite is magnified.
    float hole = clamp(inside / max(fwidth(inside), 1e-5) + 0.5, 0.0, 1.0);
    bool isWithin = all(lessThan(abs(vUv - 0.5), vec2(0.5)));
    float shape = isWithin ? hole : 0.0;
    fragColor = CanvasFinish(vec4(1.0, 1.0, 1.0, vShape.x > 0.5 ? shape : 1.0 - shape));
}
#endif
