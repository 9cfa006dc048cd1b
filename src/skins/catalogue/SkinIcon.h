#pragma once

#include "engine/object/Object.h"

namespace Corvel {

class Sprite;
struct CharacterStyle;

/// Portraits of characters, drawn from their own models.
class SkinIcon {
public:
    enum class Rim { None, White };

    static constexpr int Size = 256;

    /// Drawn on first use, and kept. Blank without a graphics device.
    static Ref<Sprite> Get(const CharacterStyle& style, Rim rim);
};

} // namespace Corvel
