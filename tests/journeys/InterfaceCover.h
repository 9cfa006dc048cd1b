#pragma once

#include "engine/math/Vector.h"

#include <string>

namespace Corvel {

class Driver;

/// What a picture of the game shows where its interface lies over the world. The interface is drawn alone, over black
/// and over white, and the world alone: wherever the interface covers a pixel the game's own picture must show the
/// interface there, and wherever it lets some of the world through, as a see-through plate does, the world only so
/// far, whatever lies under it and however it came to be drawn (out of order, through the interface's masks or depth,
/// or by blending). The game's time does not move meanwhile.
struct InterfaceCover {
    /// The pixels that the interface covers.
    int covered = 0;
    /// Of those, the ones where the game's picture shows something else, and the first of them from the top left.
    int overdrawn = 0;
    Vector2Int firstOverdrawn;
    /// The pixels that the interface dims as a plate does, letting as much of each colour through; and of those, the
    /// ones where the game's picture is not that share of the world under the interface's own colour.
    int seeThrough = 0;
    int showsThrough = 0;
    Vector2Int firstShowingThrough;
    int pixels = 0;

    static InterfaceCover Measure(Driver& game);
    /// Whether the world shows where the interface lies, beyond a few stray pixels: on a hard edge under a plate seen
    /// through, the four rounded pictures may disagree at a pixel or two, where a marker drawn over the interface
    /// spoils hundreds.
    bool ShowsTheWorld() const;
    std::string Describe() const;
};

} // namespace Corvel
