// The vertex stage of a flat quad whose fragments want their place on it: vOffset runs from -1 to 1 across each axis.

VARYING vec2 vOffset;

#ifdef VERTEX
void main() {
    vOffset = aUv0.xy * 2.0 - 1.0;
    gl_Position = ObjectToClip(aPosition);
}
#endif
