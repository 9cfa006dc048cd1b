#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace Corvel {

/// The portrait viewport that the game is drawn into, in pixels from its bottom left.
class Screen {
public:
    static constexpr int DefaultWidth = 540;
    static constexpr int DefaultHeight = 960;

    static int Width();
    static int Height();
    static Vector2 Size() { return {Width(), Height()}; }
    /// A window has no notch, so this is all of it.
    static Rect SafeArea();
    /// As if the viewport were a hand-held screen, so that a drag means the same in a window of any size.
    static float Dpi();

    static void SetSize(int width, int height);
};

} // namespace Corvel
