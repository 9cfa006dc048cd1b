#pragma once

#include "gameplay/vfx/colors/IVfxColorProvider.h"

#include <array>

namespace Corvel {

/// A skin's colour for each of the slots that effects ask for.
struct VfxColorPalette {
    static constexpr int NumberedSlots = 5;

    /// `Default` for a type that names no slot.
    Color GetVfxColor(VfxColorType type) const {
        if (type >= VfxColorType::Additive1 && type <= VfxColorType::Premultiply5) {
            const int slot = static_cast<int>(type) - static_cast<int>(VfxColorType::Additive1);
            return (*std::array{&Additive, &AlphaBlended, &Premultiply}[slot / NumberedSlots])[slot % NumberedSlots];
        }
        if (type == VfxColorType::DefaultAdditiveColor) {
            return DefaultAdditive;
        }
        return type == VfxColorType::DefaultTrailColor ? DefaultTrail : Default;
    }

    Color Default;
    Color DefaultTrail;
    Color DefaultAdditive;
    std::array<Color, NumberedSlots> Additive;
    std::array<Color, NumberedSlots> AlphaBlended;
    std::array<Color, NumberedSlots> Premultiply;
};

} // namespace Corvel
