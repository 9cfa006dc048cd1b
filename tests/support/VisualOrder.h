#pragma once

#include "engine/data/Utf.h"
#include "engine/text/TextLayout.h"

#include <string>
#include <string_view>

namespace Corvel {

/// The characters of a text from left to right as a label shows them on one line, the direction marks left out.
inline std::string VisualOrder(std::string_view text, bool interfaceReadsFromTheRight) {
    TextLayout layout;
    layout.SetText(text, {.isRightToLeft = interfaceReadsFromTheRight});
    layout.Arrange(Rect::FromMinSize({0.f, 0.f}, {100000.f, 200.f}));
    std::string shown;
    for (const PlacedGlyph& glyph : layout.Glyphs()) {
        std::size_t end = glyph.byteOffset;
        if (const char32_t point = Utf::Next(text, end); point != U'\u200E' && point != U'\u200F') {
            Utf::Append(shown, point);
        }
    }
    return shown;
}

} // namespace Corvel
