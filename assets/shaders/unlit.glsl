// Flat and opaque. With CUTOUT, what is less opaque than _Cutoff is not drawn, nor written to depth or stencil.
#include "surface.glsl"
#pragma keywords CUTOUT
#pragma default _Cutoff 0.5

#ifdef VERTEX
void main() {
    PassSurface();
    gl_Position = ObjectToClip(aPosition);
}
#else
uniform float _Cutoff;

void main() {
    fragColor = SurfaceColor();
#ifdef CUTOUT
    if (fragColor.a < _Cutoff) {
        discard;
    }
#endif
}
#endif
