#pragma once

#include "engine/math/Rect.h"
#include "engine/text/Shaping.h"

#include <limits>
#include <span>
#include <string_view>
#include <vector>

namespace Corvel {

/// A glyph or an inline sprite at its place in the text's rectangle.
struct PlacedGlyph {
    /// Null for an inline sprite.
    Font* font = nullptr;
    std::uint32_t id = 0;
    const TextSpan* span = nullptr;
    /// Its origin, on the baseline.
    Vector2 origin{0.f};
    /// The length of its em.
    float size = 0.f;
    /// As wide as its advance and as high as its line.
    Rect cell;
    /// Where its character begins in the source text.
    std::uint32_t byteOffset = 0;
    bool isRightToLeft = false;
};

/// Turns a text into placed glyphs. It is shaped once, by `SetText`; measuring and arranging it again are cheap.
/// A text that reads from the right aligns to the right where its style says left, and the other way round.
class TextLayout {
public:
    static constexpr float Unbounded = std::numeric_limits<float>::infinity();
    /// Capitals are centred in their line, whatever the font, so that a label sits in the middle of its button.
    static constexpr float LineHeight = 1.2f;
    static constexpr float CapitalHeight = 0.72f;

    void SetText(std::string_view text, const TextStyle& style);

    /// The size that the text is drawn at where it has room: its style's, or larger for a font that is drawn smaller
    /// than the others (see `TextStyle::leastSize`).
    float FullSize() const { return _fullSize; }

    /// The room that the text takes at its full size, wrapped at `width` if its style wraps.
    Vector2 PreferredSize(float width = Unbounded);
    /// Shrinks, wraps and aligns the text in `area`. In a mirrored rectangle it aligns as a text that reads from the
    /// right, whatever its letters, so that a name or a number keeps to the side where its row starts.
    void Arrange(const Rect& area, bool isMirrored = false);

    /// What the last `Arrange` made, line by line and from left to right.
    std::span<const PlacedGlyph> Glyphs() const { return _placed; }
    const Rect& Extent() const { return _extent; }
    /// What the glyphs draw, with the margin of their distance fields: the strokes of Nastaliq rise far above their
    /// line and out of `Extent`. Empty at the extent's centre when nothing is drawn. Without the margin, the outlines
    /// of the letters alone.
    Rect InkExtent(bool withFieldMargin = true) const;
    float FontSize() const { return _fontSize; }
    int LineCount() const { return _lineCount; }
    /// Whether the last `Arrange` had to cut a word or let the text pass the area's sides, even at the smallest size.
    bool Overflows() const { return _overflows; }

    /// The id of the `link` tag under a point; empty when there is none.
    std::string_view LinkAt(Vector2 point) const;
    /// The empty rectangle before the character at `byteOffset`, or after the last one.
    Rect CaretAt(size_t byteOffset) const;
    /// The byte offset of the caret position nearest to a point.
    size_t OffsetAt(Vector2 point) const;
    /// Null when the text has no inline sprite. Those of one text must share an atlas page.
    const Sprite* FirstSprite() const;
    /// The text as it is read, without its tags.
    std::string PlainText() const;

private:
    /// A range of shaped glyphs, measured in em.
    struct Line {
        size_t begin = 0;
        size_t end = 0;
        float width = 0.f;
        float scale = 1.f;
        /// The most room between lines that one of its fonts asks for.
        float leading = 1.f;
        size_t paragraph = 0;
    };

    /// How far, in em, the ink of the first line rises above its line and that of the last hangs below it: the dots
    /// and strokes of Nastaliq, the marks of Thai and Bengali under their letters.
    struct Overhang {
        float above = 0.f;
        float below = 0.f;
    };

    /// Fills `_lines`; false when a word was too long and had to be cut. A paragraph given a width of its own in
    /// `paragraphWidths` breaks at that width rather than at `width`.
    bool BreakLines(float width, std::span<const float> paragraphWidths = {});
    /// The room, in em, that a font of tall words adds between a line and the one before it.
    float GapBefore(size_t line) const;
    /// For each paragraph, the narrowest width, up to `width`, that breaks it into as many lines as `width` does: a
    /// short last line of one paragraph is evened out even where another paragraph is a long single line.
    std::vector<float> BalancedWidths(float width);
    size_t EndOfLine(size_t begin, float width, bool& cutsWord);
    /// The first glyph from `begin` on that would pass `width` and may begin a line, or the end of the paragraph
    /// when all of it fits.
    size_t Overflow(size_t begin, float width) const;
    Line MeasureLine(size_t begin, size_t end) const;
    Vector2 SizeOfLines() const;
    Overhang InkOverhang() const;
    bool Fits(Vector2 room, float fontSize);
    /// In as few lines as read at the size below which it wraps, and in as many as it needs elsewhere.
    float LargestFittingSize(Vector2 room);
    /// Between the least size and the full one, with the lines broken as they are now.
    float SearchFittingSize(Vector2 room);
    bool Wraps() const { return _style.wraps && _lineLimit != 1; }
    void ArrangeAt(const Rect& area, bool isMirrored, float fontSize);
    bool InksInside(const Rect& area) const;
    void PlaceLine(const Line& line, Vector2 topLeft);
    char16_t UnitOf(size_t glyph) const { return _markup.units[_shaped[glyph].unit]; }
    /// At the end of the text or at a line break.
    bool EndsParagraph(size_t glyph) const { return glyph == _shaped.size() || UnitOf(glyph) == u'\n'; }

    TextStyle _style;
    Markup _markup;
    size_t _byteCount = 0;
    std::vector<ShapedGlyph> _shaped;
    std::vector<ShapedGlyph> _visualLine;
    std::vector<bool> _mayBreakBefore;
    std::vector<Line> _lines;
    std::vector<PlacedGlyph> _placed;
    Rect _extent;
    float _fontSize = 0.f;
    float _fullSize = 0.f;
    /// The style's `wrapsBelow`, in the letters of the smallest drawn font of the text.
    float _wrapsBelow = 0.f;
    int _lineCount = 0;
    bool _overflows = false;
    /// The most lines that the last `Arrange` let the text take, though it wraps; zero for as many as it needs.
    size_t _lineLimit = 0;
    bool _readsFromTheRight = false;
    /// Whether a letter of the text, not the style, says which way it reads.
    bool _hasOwnDirection = false;
};

} // namespace Corvel
