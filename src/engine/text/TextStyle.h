#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <string_view>

namespace Corvel {

class Font;

/// Where text sits in its rectangle, row by row from the top left.
enum class TextAlign : std::uint8_t { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

/// Everything that decides where a text's glyphs go.
struct TextStyle {
    /// Null is the default font.
    Font* font = nullptr;
    float size = 48.f;
    /// Above zero, the text shrinks from `size` down to this until it fits.
    float minSize = 0.f;
    TextAlign alignment = TextAlign::Center;
    bool wraps = false;
    /// With `wraps`, a text that fits on one line at this size or more keeps to one line, shrunk, and wraps only where
    /// one line would be smaller. At zero it wraps as soon as one line is too long at its full size.
    float wrapsBelow = 0.f;
    /// The least size at which the main font reads. A font drawn smaller than the others at one size (Nastaliq, whose
    /// tall words must fit the same lines) keeps its letters as large as the main font's would be, up to this, where
    /// the text may shrink back to fit and does not keep its ink inside; and a text in it wraps below this least in its
    /// own letters, not the main font's. At zero, the text is drawn at `size`.
    float leastSize = 0.f;
    /// A wrapped text evens out its lines, so that a heading's last line is not one short word.
    bool balancesLines = false;
    bool isRich = true;
    bool isUpperCase = false;
    /// Lays a text without any letter out from the right; otherwise its first letter decides.
    bool isRightToLeft = false;
    /// Aligns to the left or right as `isRightToLeft` says, not as the text's own first letter does.
    bool alignsByStyle = false;
    /// Aligns to the side that the text's own first letter reads from, even where the interface is mirrored: what a
    /// player types into a field, where a link shows its start from the left in every language. A text without a
    /// letter aligns as the interface does.
    bool alignsByText = false;
    /// In em, added after each character and between lines.
    float characterSpacing = 0.f;
    /// In em, added after each space between words.
    float wordSpacing = 0.f;
    float lineSpacing = 0.f;
    /// Shrinks the text, to 0.6 of its size at most, until the ink of its letters stays inside its rectangle from top
    /// to bottom: for a title over another text, where Nastaliq's tall strokes would reach it.
    bool keepsInkInside = false;

    bool operator==(const TextStyle&) const = default;
};

/// The outline and the underlay drawn beneath a text. Lengths are in em, so that they follow its size.
struct TextMaterial {
    /// The most that an outline and a shadow's softness can add to a glyph.
    static constexpr float MaxReach = 0.22f;

    Color outlineColor{0.f, 0.f, 0.f, 0.f};
    float outlineWidth = 0.f;
    Color shadowColor{0.f, 0.f, 0.f, 0.f};
    Vector2 shadowOffset{0.f};
    float shadowSoftness = 0.f;

    /// Names a material for the `material` tag. Case is ignored, and a name keeps its first material.
    static void Register(std::string_view name, const TextMaterial& material);
    static const TextMaterial* Find(std::string_view name);

    bool operator==(const TextMaterial&) const = default;
};

} // namespace Corvel
