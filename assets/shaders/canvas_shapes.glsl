// The canvas shader without its textures, for backdrops and panels. A software renderer runs every branch of a
// shader, so over most of a screen this one is twice as fast.
#include "canvas_common.glsl"

#ifndef VERTEX
void main() {
    fragColor = CanvasFinish(vec4(1.0, 1.0, 1.0, vPaintAndSlot.x >= PaintBox ? ShapeCoverage() : 1.0));
}
#endif
