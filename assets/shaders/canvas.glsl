// Sprites, distance-field glyphs, rounded boxes and arcs in one shader, so that they batch together.
#include "canvas_common.glsl"

#ifndef VERTEX
void main() {
    fragColor = CanvasFinish(CanvasPaint());
}
#endif
