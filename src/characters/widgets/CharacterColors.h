#pragma once

#include "engine/math/Color.h"

namespace Corvel::CharacterColors {

/// A colour given as channels of 0 to 255, as the character screens' palettes are written.
constexpr Color Bytes(int r, int g, int b, float alpha = 1.f) {
    return {static_cast<float>(r) / 255.f, static_cast<float>(g) / 255.f, static_cast<float>(b) / 255.f, alpha};
}

} // namespace Corvel::CharacterColors
