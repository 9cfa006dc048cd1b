#pragma once

#include "engine/math/Vector.h"

namespace Corvel {

/// The scenery behind the chapter road.
// TODO(meta/chapters): everything but what the widgets that sway with it read
class ChaptersMapBackground {
public:
    static inline Vector2 ScrollVelocity{};
};

} // namespace Corvel
