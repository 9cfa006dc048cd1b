#pragma once

#include "engine/math/Color.h"

namespace Corvel {

enum class VfxColorType : uint8_t { DefaultColor, DefaultTrailColor, DefaultAdditiveColor, Premultiply1 = 13 };

/// Answers the colours in which effects are drawn.
class IVfxColorProvider {
public:
    virtual Color GetVfxColor(VfxColorType type) const = 0;

protected:
    ~IVfxColorProvider() = default;
};

} // namespace Corvel
