// The plain rim of the arena.
#include "border-rim.glsl"

#ifdef VERTEX
void main() {
    PassRim();
}
#else
void main() {
    fragColor = vec4(KerbColor(), 1.0);
}
#endif
