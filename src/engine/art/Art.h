#pragma once

#include "engine/math/Vector.h"
#include "engine/object/Object.h"

#include <string_view>
#include <vector>

namespace Corvel {

class Sprite;

/// The sprites that the build baked, by name: `assets/art/chests/rare.svg` is "chests/rare", an entry of a list in
/// `assets/art/icons/` has the name that it is listed under, and a flag is "flags/" and its country's code in lower
/// case. An atlas page is loaded when the first of its sprites is asked for.
class Art {
public:
    /// Logs an error and answers null when nothing has that name.
    static Ref<Sprite> Get(std::string_view name);
    static bool Has(std::string_view name);
    static std::vector<std::string_view> Names();
};

} // namespace Corvel
