// Sprites, distance-field glyphs, rounded boxes and arcs in one shader, so that a whole screen is a single draw.
#include "canvas_common.glsl"

#ifndef VERTEX
void main() {
    fragColor = CanvasFinish(CanvasPaint());
}
#endif
