#pragma once

#include <algorithm>

namespace Corvel {

/// The part of a window that shows the game, in pixels from the window's bottom left.
struct Viewport {
    int left = 0;
    int bottom = 0;
    int width = 1;
    int height = 1;

    /// The largest centred one that has the shape of a phone: from 9:16 to 9:21.
    static Viewport Within(int windowWidth, int windowHeight) {
        const int width = std::max(1, std::min(windowWidth, (windowHeight * 9 + 8) / 16));
        const int height = std::max(1, std::min(windowHeight, width * 21 / 9));
        return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
    }

    bool operator==(const Viewport&) const = default;
};

} // namespace Corvel
