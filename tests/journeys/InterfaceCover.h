#pragma once

#include "engine/math/Vector.h"

#include <string>

namespace Corvel {

class Driver;

/// What a picture of the game shows where its interface covers the screen. The interface is drawn alone, over black
/// and over white: wherever those two agree it covers the pixel, and the game's own picture must show it there,
/// whatever of the world lies under it and however it came to be drawn (out of order, through the interface's masks
/// or depth, or by blending). The game's time does not move meanwhile.
struct InterfaceCover {
    /// The pixels that the interface covers.
    int covered = 0;
    /// Of those, the ones where the game's picture shows something else, and the first of them from the top left.
    int overdrawn = 0;
    Vector2Int firstOverdrawn;
    int pixels = 0;

    static InterfaceCover Measure(Driver& game);
    std::string Describe() const;
};

} // namespace Corvel
