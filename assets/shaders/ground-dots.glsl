// The faint dots that lie on land and zones alike, by which the eye reads speed.
VARYING vec2 vDots;

#ifdef VERTEX
const float DotSpacing = 1.9;

void PassDots(vec3 world) {
    vDots = vec2(world.x + world.y, world.y - world.x) * (0.7071 / DotSpacing);
}
#else
float Dots() {
    vec2 offset = fract(vDots) - 0.5;
    return clamp((0.0095 - dot(offset, offset)) * 260.0, 0.0, 1.0);
}
#endif
