#pragma once

#include "engine/math/Vector.h"
#include "engine/text/Markup.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Corvel {

/// A glyph chosen by the shaper. Lengths are in em of the text's own size.
struct ShapedGlyph {
    /// Null for an inline sprite and for a line feed.
    Font* font = nullptr;
    std::uint32_t id = 0;
    /// The first code unit of the cluster that it belongs to.
    std::uint32_t unit = 0;
    /// The bidi level: odd runs right to left.
    std::uint8_t level = 0;
    float advance = 0.f;
    Vector2 offset{0.f};
};

/// How much bolder the `b` tag draws, in em to each side.
inline constexpr float BoldGrowth = 0.014f;
/// The height of an inline sprite, in em.
inline constexpr float InlineSpriteHeight = 1.05f;

/// Chooses fonts and glyphs for a text. They come in the order of the text, not yet in the order of the screen.
void ShapeText(const Markup& markup, const TextStyle& style, std::vector<ShapedGlyph>& glyphs);
/// Puts the glyphs of one line in the order in which they stand from left to right.
void OrderVisually(std::span<ShapedGlyph> line);
/// For each code unit, whether a line may begin there.
std::vector<bool> FindLineBreaks(const std::u16string& units);
/// Words that a line never parts, where ICU's dictionary would: the loanwords that Thai writes without spaces
/// ("ออฟไลน์"), which it splits into syllables. One written "-แล้ว" closes the word before it, and no line begins with
/// it where it follows that word unspaced ("หมดอายุ" "แล้ว"). The language's own list, replaced as the language changes.
void HoldWordsWhole(std::vector<std::u16string> words);

} // namespace Corvel
