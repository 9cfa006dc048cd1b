#pragma once

#include "engine/data/Enum.h"
#include "engine/math/Color.h"

#include <string>

namespace Corvel {

enum class ItemsType { pumptower = 0, collect_to_win_collectable = 2 };

/// How the minimap's radar shows one kind of item.
struct SupportedItems {
    ItemsType Kind = ItemsType::pumptower;
    /// The name of a sprite.
    std::string Icon;
    Color Tint = Colors::White;

    std::string Type() const { return Enum::Name(Kind); }
};

} // namespace Corvel
