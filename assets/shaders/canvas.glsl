// Sprites, distance-field glyphs, rounded boxes and arcs in one shader, so that they batch together. A draw that holds
// no glyphs, say, leaves their part out with a keyword: a software renderer runs every part for every pixel.
#pragma keywords NO_SPRITES NO_TEXTURES ONE_TEXTURE NO_GLYPHS NO_SHAPES
#include "canvas_common.glsl"

#ifndef VERTEX
void main() {
    fragColor = CanvasFinish(CanvasPaint());
}
#endif
