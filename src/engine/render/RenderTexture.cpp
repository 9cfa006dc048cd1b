/*
 * Sets up a texture without pixels for drawing into, and frees its graphics memory when the sample
 * count changes.
 */
#include "engine/render/RenderTexture.h"

namespace Corvel {

RenderTexture::RenderTexture(int width, int height, int depthBits, int samples)
    : Texture(width, height, WithoutPixels{}), _hasDepth(depthBits > 0), _samples(samples) {}

void RenderTexture::SetSamples(int samples) {
    if (samples != _samples) {
        _samples = samples;
        ReleaseMemory();
    }
}

} // namespace Corvel
