// The canvas's shader, adding its light to what lies behind it.
#include "canvas.glsl"
#pragma default _Blend Additive
