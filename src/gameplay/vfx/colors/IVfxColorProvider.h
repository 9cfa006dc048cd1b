#pragma once

#include "engine/math/Color.h"

namespace Corvel {

enum class VfxColorType : uint8_t {
    DefaultColor,
    DefaultTrailColor,
    DefaultAdditiveColor,
    Additive1,
    Additive2,
    Additive3,
    Additive4,
    Additive5,
    AlphaBlended1,
    AlphaBlended2,
    AlphaBlended3,
    AlphaBlended4,
    AlphaBlended5,
    Premultiply1,
    Premultiply2,
    Premultiply3,
    Premultiply4,
    Premultiply5,
    None = 100,
};

/// Answers the colours in which effects are drawn.
class IVfxColorProvider {
public:
    virtual Color GetVfxColor(VfxColorType type) const = 0;

protected:
    ~IVfxColorProvider() = default;
};

} // namespace Corvel
