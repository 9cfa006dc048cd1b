/*
 * Builds the ready-made curves and fades from a few keys, timed from 0 to 1 of a particle's life.
 */
#include "engine/particles/ParticleEffect.h"

namespace Corvel::OverLife {

AnimationCurve Shrink() {
    return {{0.f, 1.f}, {1.f, 0.f, -2.f, 0.f}};
}

AnimationCurve Grow() {
    return {{0.f, 0.f, 0.f, 3.f}, {1.f, 1.f}};
}

AnimationCurve Pop() {
    // The peak is at 0.15: 0.3 seconds into a life of 2.
    return {{0.f, 0.f, 0.f, 12.f}, {0.15f, 1.f}, {1.f, 0.f, -2.5f, 0.f}};
}

Gradient FadeOut() {
    return Gradient::Fade({{0.4f, 1.f}, {1.f, 0.f}});
}

Gradient FadeInOut() {
    return Gradient::Fade({{0.f, 0.f}, {0.2f, 1.f}, {0.6f, 1.f}, {1.f, 0.f}});
}

} // namespace Corvel::OverLife
