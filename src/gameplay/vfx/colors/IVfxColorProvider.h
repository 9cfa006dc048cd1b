#pragma once

#include "engine/math/Color.h"

#include <cstdint>

namespace Corvel {

/// The colours that an effect can ask for. The numbered ones are a palette's further slots, by their way of blending.
enum class VfxColorType : std::uint8_t {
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
    /// Marks what is not to be coloured.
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
