/*
 * Decides whether a label fits its room at the style's own size, and cuts it to one line with an
 * ellipsis where it does not. Both answers come from measuring trial layouts, so a call costs
 * several layouts of the text, and no state is kept between calls.
 */
#include "engine/text/TextFit.h"

#include "engine/data/Strings.h"
#include "engine/data/Utf.h"
#include "engine/text/TextLayout.h"

#include <vector>

namespace Corvel {
namespace {

constexpr std::string_view Ellipsis = "\u2026";
/// As `TextLayout` allows: the blank above the first line and below the last may lie outside.
constexpr float Tolerance = 0.002f;

float WidthOf(std::string_view text, const TextStyle& style) {
    TextStyle line = style;
    line.wraps = false;
    // With no least size, `SetText` doesn't raise the full size for a font drawn smaller than the
    // others, so the width is the one at `style.size`.
    line.minSize = 0.f;
    TextLayout layout;
    layout.SetText(text, line);
    return layout.PreferredSize().x;
}

} // namespace

bool TextFit::FitsWhole(std::string_view text, const TextStyle& style, Vector2 room) {
    // Tolerance is in em, so at size 20 the slack is 0.04.
    const float slack = Tolerance * style.size;
    // A wrapping layout cuts a word wider than the room, and its preferred size doesn't show that;
    // hence each word is measured unwrapped first.
    for (const std::string& word : Strings::SplitNonEmpty(text, " ")) {
        if (WidthOf(word, style) > room.x + slack) {
            return false;
        }
    }
    TextStyle fixed = style;
    fixed.minSize = 0.f;
    TextLayout layout;
    layout.SetText(text, fixed);
    const Vector2 size = layout.PreferredSize(room.x);
    return size.x <= room.x + slack && size.y <= room.y + (TextLayout::LineHeight - 1.f) * style.size + slack;
}

std::string TextFit::Shortened(std::string_view text, const TextStyle& style, Vector2 room) {
    if (FitsWhole(text, style, room)) {
        return std::string(text);
    }
    std::vector<std::size_t> ends;
    for (std::size_t position = 0; position < text.size();) {
        Utf::Next(text, position);
        ends.push_back(position);
    }
    // The widths grow with the start's length, so the longest that fits is found by halving.
    std::size_t fitting = 0;
    // Counts characters, not bytes. The whole text is taken as too long, having failed above. With
    // 8 characters of which 3 fit, it tries 4, 2, then 3.
    std::size_t tooLong = ends.size();
    while (tooLong - fitting > 1) {
        const std::size_t middle = (fitting + tooLong) / 2;
        const std::string candidate = std::string(text.substr(0, ends[middle - 1])) + std::string(Ellipsis);
        (WidthOf(candidate, style) <= room.x + Tolerance * style.size ? fitting : tooLong) = middle;
    }
    // Where not even one character fits, the ellipsis stands alone, unmeasured.
    std::string start(text.substr(0, fitting == 0 ? 0 : ends[fitting - 1]));
    while (start.ends_with(' ')) {
        start.pop_back();
    }
    return start + std::string(Ellipsis);
}

} // namespace Corvel
