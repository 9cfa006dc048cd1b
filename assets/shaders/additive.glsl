// Flat, and adds its light to what lies behind it.
#include "sprite.glsl"
#pragma default _Blend Additive
