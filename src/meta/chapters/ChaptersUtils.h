#pragma once

#include "engine/math/Vector.h"

#include <vector>

namespace Corvel {

/// Fixed data of the chapters.
// TODO(meta/chapters): everything but what territory calls
class ChaptersUtils {
public:
    static std::vector<Vector2> ArenaShape() { return {}; }
};

} // namespace Corvel
