#pragma once

#include "Bitmap.h"

#include <map>
#include <string>
#include <vector>

namespace Corvel::Bake {

/// Pictures packed onto as few pages as they need.
struct Atlas {
    struct Place {
        int Page = 0;
        int X = 0;
        int Y = 0;
        int Width = 0;
        int Height = 0;
    };

    /// Packs in shelves, tallest first. A picture that is alone fills its page exactly.
    static Atlas Pack(const std::map<std::string, Bitmap>& pictures);

    std::vector<Bitmap> Pages;
    std::map<std::string, Place> Places;
};

} // namespace Corvel::Bake
