#pragma once

#include "engine/math/Color.h"

#include <string>
#include <vector>

namespace Corvel {

/// How a character gets about.
enum class CharacterGait { Hop, Waddle, Glide, Float };

/// Everything that makes one character in one outfit.
struct CharacterStyle {
    std::string Name;
    /// Lines as in a recipe; usually they only use recipes of the book.
    std::vector<std::string> Recipe;
    Color Main;
    Color Accent;
    CharacterGait Gait = CharacterGait::Hop;
    /// From 0, as stiff as a toy car, to 1, as soft as a drop.
    float Softness = 1.f;
    /// A hero has clips for using a power.
    bool HasPower = false;
    /// The sprite of the particles that drift from it; empty for none.
    std::string Sparkle;
    /// The key of its unique effect; empty for none.
    std::string UniqueVfx;
};

} // namespace Corvel
