#pragma once

#include "engine/render/Texture.h"

namespace Corvel {

/// A texture that cameras draw into. What they leave in it has premultiplied alpha.
class RenderTexture final : public Texture {
public:
    /// Any `depthBits` above 0 gives 24 bits of depth and 8 of stencil.
    RenderTexture(int width, int height, int depthBits = 24, int samples = 1);

    bool HasDepth() const { return _hasDepth; }
    int Samples() const { return _samples; }
    /// More than one sample smooths edges. A change loses the picture.
    void SetSamples(int samples);
    /// Frees the graphics memory until the next draw.
    void ReleaseMemory() { _gpu.reset(); }

private:
    bool _hasDepth;
    int _samples;
};

} // namespace Corvel
