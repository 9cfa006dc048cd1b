#pragma once

#include "engine/math/Vector.h"
#include "engine/text/TextStyle.h"

#include <string>
#include <string_view>

namespace Corvel {

/// For labels that would rather end in an ellipsis than shrink a word they cannot break out of sight.
class TextFit {
public:
    /// Whether `text` fits `room` at `style.size`, wrapped at spaces if the style wraps, without a word being cut.
    static bool FitsWhole(std::string_view text, const TextStyle& style, Vector2 room);
    /// `text` if it fits `room` whole at `style.size`; else the longest start of it that fits one line of `room.x`
    /// with "…" after it.
    static std::string Shortened(std::string_view text, const TextStyle& style, Vector2 room);
};

} // namespace Corvel
