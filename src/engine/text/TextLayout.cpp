#include "engine/text/TextLayout.h"

#include "engine/data/Utf.h"
#include "engine/text/DistanceField.h"
#include "engine/text/Font.h"
#include "engine/text/GlyphTexture.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace Corvel {

namespace {

/// A rectangle made from the preferred size must hold the text in spite of rounding. In em.
constexpr float Tolerance = 0.002f;
/// Past these, a text that wraps below a size takes what lines it needs at once.
constexpr size_t MostLinesTried = 6;
constexpr int SizeSearchSteps = 8;
/// The least share of its size that a text keeps its ink inside its rectangle with.
constexpr float SmallestInkShare = 0.6f;

/// The share of the free room that lies left of and above the text. Left and right are where lines start and end:
/// they swap for a text that reads from the right.
Vector2 AlignmentShare(TextAlign alignment, bool isRightToLeft) {
    const auto [row, column] = std::div(static_cast<int>(alignment), 3);
    return Vector2(isRightToLeft ? 2 - column : column, row) / 2.f;
}

/// Whether the first letter with a direction reads from the right; nothing for a text without one.
/// The marks that open an isolated stretch (left to right, right to left, first strong), and the one that closes it.
constexpr char16_t FirstIsolate = u'\u2066';
constexpr char16_t LastIsolate = u'\u2068';
constexpr char16_t PopIsolate = u'\u2069';

/// The direction of the first letter that has one, as the bidi rules find a paragraph's: what stands between an
/// isolating mark and the mark that closes it, as a name set into a sentence, is passed over.
std::optional<bool> OwnDirection(const std::u16string& units) {
    int isolates = 0;
    for (const char16_t unit : units) {
        if (unit >= FirstIsolate && unit <= LastIsolate) {
            ++isolates;
            continue;
        }
        if (unit == PopIsolate) {
            isolates = std::max(0, isolates - 1);
            continue;
        }
        if (isolates > 0) {
            continue;
        }
        if (const auto direction = Utf::DirectionOf(unit); direction != Utf::Direction::None) {
            return direction == Utf::Direction::FromTheRight;
        }
    }
    return std::nullopt;
}

float LeadingEdge(const PlacedGlyph& glyph) {
    return glyph.isRightToLeft ? glyph.cell.Max().x : glyph.cell.Min().x;
}

float TrailingEdge(const PlacedGlyph& glyph) {
    return glyph.isRightToLeft ? glyph.cell.Min().x : glyph.cell.Max().x;
}

} // namespace

void TextLayout::SetText(std::string_view text, const TextStyle& style) {
    _style = style;
    _byteCount = text.size();
    _markup = Markup::Parse(text, style);
    ShapeText(_markup, style, _shaped);
    // A font drawn smaller than the others (Nastaliq's tall words fit the lines of the other scripts so) reads only as
    // well as the main font does at one size where it is set larger by as much: up to the least size that reads, where
    // the text may shrink back into its rectangle, and for the size below which it wraps.
    float drawnScale = 1.f;
    for (const ShapedGlyph& glyph : _shaped) {
        drawnScale = glyph.font ? std::min(drawnScale, glyph.font->Scale()) : drawnScale;
    }
    _fullSize = style.size;
    _wrapsBelow = style.wrapsBelow;
    if (drawnScale < 1.f) {
        // One that keeps its ink inside stands against another text, and has its size from the room of its strokes.
        if (style.leastSize > 0.f && style.minSize > 0.f && !style.keepsInkInside) {
            _fullSize = std::max(style.size, std::min(style.size, style.leastSize) / drawnScale);
        }
        _wrapsBelow = std::min(_fullSize, style.wrapsBelow / drawnScale);
    }
    const std::optional<bool> own = OwnDirection(_markup.units);
    _hasOwnDirection = own.has_value();
    _readsFromTheRight = own.value_or(style.isRightToLeft);
    _mayBreakBefore.clear();
    _placed.clear();
    _lineLimit = 0;
}

Vector2 TextLayout::PreferredSize(float width) {
    if (_shaped.empty()) {
        return Vector2(0.f);
    }
    // The room that the text wants wrapped, whichever way the last arrangement went, so that it stays the same.
    const size_t lineLimit = std::exchange(_lineLimit, 0);
    BreakLines(width / _fullSize);
    _lineLimit = lineLimit;
    // The room asked for holds the ink that leaves the lines, so that what stands above or below the text keeps clear
    // of its marks. One that keeps its ink inside shrinks into the room it is given instead.
    const Overhang ink = _style.keepsInkInside ? Overhang{} : InkOverhang();
    return (SizeOfLines() + Vector2(0.f, ink.above + ink.below)) * _fullSize;
}

void TextLayout::Arrange(const Rect& area, bool isMirrored) {
    const float fitting = LargestFittingSize(area.Size());
    _overflows = !_shaped.empty() && !Fits(area.Size(), fitting);
    ArrangeAt(area, isMirrored, fitting);
    if (!_style.keepsInkInside || InksInside(area)) {
        return;
    }
    // Strokes that rise above the line or hang below it (Nastaliq's) shrink the text until they stay inside.
    float inside = fitting * SmallestInkShare;
    float tooLarge = fitting;
    for (int step = 0; step < SizeSearchSteps; ++step) {
        const float middle = (inside + tooLarge) / 2.f;
        ArrangeAt(area, isMirrored, middle);
        (InksInside(area) ? inside : tooLarge) = middle;
    }
    ArrangeAt(area, isMirrored, inside);
}

bool TextLayout::InksInside(const Rect& area) const {
    const Rect ink = InkExtent(/*withFieldMargin=*/false);
    return ink.Min().y >= area.Min().y - Tolerance && ink.Max().y <= area.Max().y + Tolerance;
}

void TextLayout::ArrangeAt(const Rect& area, bool isMirrored, float fontSize) {
    _fontSize = fontSize;
    BreakLines(area.Size().x / _fontSize);
    if (_style.balancesLines && Wraps() && _lines.size() > 1 && !_overflows) {
        const float width = area.Size().x / _fontSize;
        BreakLines(width, BalancedWidths(width));
    }
    _lineCount = static_cast<int>(_lines.size());

    const bool alignsFromTheRight =
        _style.alignsByText && _hasOwnDirection
            ? _readsFromTheRight
            : isMirrored || (_style.alignsByStyle ? _style.isRightToLeft : _readsFromTheRight);
    const Vector2 share = AlignmentShare(_style.alignment, alignsFromTheRight);
    const Vector2 size = SizeOfLines() * _fontSize;
    const Vector2 free = area.Size() - size;
    Vector2 offset = free * Vector2(share.x, 1.f - share.y);
    // Where the area has room for the ink that leaves the lines, the lines stand where that ink stays inside it.
    const Overhang ink = InkOverhang();
    if (const float reserved = (ink.above + ink.below) * _fontSize;
        reserved > 0.f && free.y >= reserved - Tolerance * _fontSize) {
        offset.y = ink.below * _fontSize + std::max(free.y - reserved, 0.f) * (1.f - share.y);
    }
    _extent = Rect::FromMinSize(area.Min() + offset, size);

    _placed.clear();
    float top = _extent.Max().y;
    for (size_t index = 0; index < _lines.size(); ++index) {
        const Line& line = _lines[index];
        top -= GapBefore(index) * _fontSize;
        PlaceLine(line, {_extent.Min().x + (size.x - line.width * _fontSize) * share.x, top});
        top -= (line.scale * LineHeight + _style.lineSpacing) * _fontSize;
    }
}

bool TextLayout::BreakLines(float width, std::span<const float> paragraphWidths) {
    _lines.clear();
    bool cutsWord = false;
    size_t begin = 0;
    size_t paragraph = 0;
    while (begin <= _shaped.size()) {
        const float room = paragraph < paragraphWidths.size() ? paragraphWidths[paragraph] : width;
        const size_t end = EndOfLine(begin, Wraps() && room > 0.f ? room + Tolerance : Unbounded, cutsWord);
        _lines.push_back(MeasureLine(begin, end));
        _lines.back().paragraph = paragraph;
        if (EndsParagraph(end)) {
            begin = end + 1;
            ++paragraph;
        } else {
            begin = end;
        }
    }
    return !cutsWord;
}

std::vector<float> TextLayout::BalancedWidths(float width) {
    const size_t lines = _lines.size();
    std::vector<float> widths(_lines.back().paragraph + 1, width);
    std::vector<size_t> counts(widths.size(), 0);
    std::vector<float> totals(widths.size(), 0.f);
    for (const Line& line : _lines) {
        ++counts[line.paragraph];
        totals[line.paragraph] += line.width;
    }
    for (size_t paragraph = 0; paragraph < widths.size(); ++paragraph) {
        if (counts[paragraph] < 2) {
            continue;
        }
        float fitting = width;
        // No break can make every line shorter than the average.
        float tooNarrow = totals[paragraph] / static_cast<float>(counts[paragraph]);
        for (int step = 0; step < SizeSearchSteps; ++step) {
            widths[paragraph] = (fitting + tooNarrow) / 2.f;
            (BreakLines(width, widths) && _lines.size() == lines ? fitting : tooNarrow) = widths[paragraph];
        }
        widths[paragraph] = fitting;
    }
    return widths;
}

size_t TextLayout::Overflow(size_t begin, float width) const {
    size_t index = begin;
    // A cluster overflows whole, also where its first glyph fits and a later one does not: a vowel sign drawn before
    // its consonant comes first in a Bengali syllable.
    size_t cluster = begin;
    for (float used = 0.f; !EndsParagraph(index); ++index) {
        if (index > begin && _shaped[index].unit != _shaped[index - 1].unit) {
            cluster = index;
        }
        used += _shaped[index].advance;
        if (used > width && cluster > begin && UnitOf(cluster) != u' ') {
            return cluster;
        }
    }
    return index;
}

size_t TextLayout::EndOfLine(size_t begin, float width, bool& cutsWord) {
    const size_t overflow = Overflow(begin, width);
    if (EndsParagraph(overflow)) {
        return overflow;
    }
    if (_mayBreakBefore.empty()) {
        _mayBreakBefore = FindLineBreaks(_markup.units);
    }
    for (size_t end = overflow; end > begin; --end) {
        if (_mayBreakBefore[_shaped[end].unit] && _shaped[end].unit != _shaped[end - 1].unit) {
            return end;
        }
    }
    cutsWord = true;
    return overflow;
}

TextLayout::Line TextLayout::MeasureLine(size_t begin, size_t end) const {
    const bool wasWrapped = !EndsParagraph(end);
    while (wasWrapped && end > begin && UnitOf(end - 1) == u' ') {
        --end;
    }
    Line line{.begin = begin, .end = end, .scale = begin == end ? 1.f : 0.f};
    for (size_t index = begin; index < end; ++index) {
        line.width += _shaped[index].advance;
        line.scale = std::max(line.scale, _markup.SpanAt(_shaped[index].unit).scale);
        line.leading = std::max(line.leading, _shaped[index].font ? _shaped[index].font->Leading() : 1.f);
    }
    return line;
}

float TextLayout::GapBefore(size_t line) const {
    if (line == 0) {
        return 0.f;
    }
    const auto gapOf = [](const Line& each) { return each.scale * LineHeight * (each.leading - 1.f); };
    return std::max(gapOf(_lines[line - 1]), gapOf(_lines[line]));
}

Vector2 TextLayout::SizeOfLines() const {
    Vector2 size(0.f, -_style.lineSpacing);
    for (size_t index = 0; index < _lines.size(); ++index) {
        const Line& line = _lines[index];
        size.x = std::max(size.x, line.width);
        size.y += line.scale * LineHeight + _style.lineSpacing + GapBefore(index);
    }
    return size;
}

TextLayout::Overhang TextLayout::InkOverhang() const {
    constexpr float FieldMargin = static_cast<float>(DistanceField::Spread) / DistanceField::TexelsPerEm;
    Overhang overhang;
    if (_lines.empty()) {
        return overhang;
    }
    const auto measure = [&](const Line& line, bool isFirst, bool isLast) {
        // Placed as `PlaceLine` places it: the baseline below the line's top by half its height and half a capital.
        const float baselineBelowTop = line.scale * (LineHeight + CapitalHeight) / 2.f;
        const float baselineAboveBottom = line.scale * LineHeight - baselineBelowTop;
        for (size_t index = line.begin; index < line.end; ++index) {
            const ShapedGlyph& glyph = _shaped[index];
            const GlyphImage image = glyph.font ? FindGlyphImage(*glyph.font, glyph.id) : GlyphImage{};
            if (image.isBlank || image.area.Size().y <= 2.f * FieldMargin) {
                continue;
            }
            const float scale = _markup.SpanAt(glyph.unit).scale;
            const float top = glyph.offset.y + (image.area.Max().y - FieldMargin) * scale;
            const float bottom = glyph.offset.y + (image.area.Min().y + FieldMargin) * scale;
            if (isFirst) {
                overhang.above = std::max(overhang.above, top - baselineBelowTop);
            }
            if (isLast) {
                overhang.below = std::max(overhang.below, -bottom - baselineAboveBottom);
            }
        }
    };
    measure(_lines.front(), true, _lines.size() == 1);
    if (_lines.size() > 1) {
        measure(_lines.back(), false, true);
    }
    return overhang;
}

bool TextLayout::Fits(Vector2 room, float fontSize) {
    const bool keepsWordsWhole = BreakLines(room.x / fontSize);
    const Vector2 excess = SizeOfLines() - room / fontSize;
    // The blank above the first line and below the last may lie outside.
    return keepsWordsWhole && excess.x <= Tolerance && excess.y <= LineHeight - 1.f + Tolerance &&
           (_lineLimit == 0 || _lines.size() <= _lineLimit);
}

float TextLayout::LargestFittingSize(Vector2 room) {
    _lineLimit = 0;
    if (!_style.wraps || _wrapsBelow <= 0.f) {
        return SearchFittingSize(room);
    }
    // Each line more is tried only where the fewer would shrink the text below the size that reads.
    const float tallest = room.y / (_wrapsBelow * LineHeight);
    const size_t mostLines = std::clamp<size_t>(static_cast<size_t>(tallest), 1, MostLinesTried);
    for (size_t lines = 1; lines <= mostLines; ++lines) {
        _lineLimit = lines;
        if (const float fitting = SearchFittingSize(room); fitting >= _wrapsBelow && Fits(room, fitting)) {
            return fitting;
        }
    }
    _lineLimit = 0;
    return SearchFittingSize(room);
}

float TextLayout::SearchFittingSize(Vector2 room) {
    if (_style.minSize <= 0.f || _style.minSize >= _fullSize || Fits(room, _fullSize)) {
        return _fullSize;
    }
    float fitting = _style.minSize;
    float tooLarge = _fullSize;
    for (int step = 0; step < SizeSearchSteps; ++step) {
        const float middle = (fitting + tooLarge) / 2.f;
        (Fits(room, middle) ? fitting : tooLarge) = middle;
    }
    return fitting;
}

void TextLayout::PlaceLine(const Line& line, Vector2 topLeft) {
    _visualLine.assign(_shaped.begin() + static_cast<ptrdiff_t>(line.begin),
                       _shaped.begin() + static_cast<ptrdiff_t>(line.end));
    OrderVisually(_visualLine);

    const float height = line.scale * LineHeight * _fontSize;
    Vector2 pen(topLeft.x, topLeft.y - (height + line.scale * CapitalHeight * _fontSize) / 2.f);
    for (const ShapedGlyph& glyph : _visualLine) {
        const TextSpan& span = _markup.SpanAt(glyph.unit);
        const float advance = glyph.advance * _fontSize;
        _placed.push_back({
            .font = glyph.font,
            .id = glyph.id,
            .span = &span,
            .origin = pen + glyph.offset * _fontSize,
            .size = span.scale * _fontSize,
            .cell = Rect::FromMinSize({pen.x, topLeft.y - height}, {advance, height}),
            .byteOffset = _markup.origins[glyph.unit].byteOffset,
            .isRightToLeft = glyph.level % 2 != 0,
        });
        pen.x += advance;
    }
}

Rect TextLayout::InkExtent(bool withFieldMargin) const {
    constexpr float FieldMargin = static_cast<float>(DistanceField::Spread) / DistanceField::TexelsPerEm;
    std::optional<Rect> ink;
    for (const PlacedGlyph& glyph : _placed) {
        const GlyphImage image = glyph.font ? FindGlyphImage(*glyph.font, glyph.id) : GlyphImage{};
        if (image.isBlank) {
            continue;
        }
        const float margin = withFieldMargin ? 0.f : FieldMargin;
        const Rect drawn = Rect::FromMinSize(glyph.origin + (image.area.Min() + margin) * glyph.size,
                                             glm::max(image.area.Size() - 2.f * margin, Vector2(0.f)) * glyph.size);
        ink = ink ? ink->Union(drawn) : drawn;
    }
    return ink.value_or(Rect::FromCenter(_extent.Center(), {0.f, 0.f}));
}

std::string_view TextLayout::LinkAt(Vector2 point) const {
    const auto hit =
        std::ranges::find_if(_placed, [&](const PlacedGlyph& glyph) { return glyph.cell.Contains(point); });
    return hit == _placed.end() ? std::string_view() : hit->span->link;
}

Rect TextLayout::CaretAt(size_t byteOffset) const {
    const PlacedGlyph* nearest = nullptr;
    for (const PlacedGlyph& glyph : _placed) {
        if (glyph.byteOffset <= byteOffset && (!nearest || glyph.byteOffset > nearest->byteOffset)) {
            nearest = &glyph;
        }
    }
    if (!nearest) {
        return Rect::FromMinSize(_extent.Min(), {0.f, _extent.Size().y});
    }
    const float x = nearest->byteOffset == byteOffset ? LeadingEdge(*nearest) : TrailingEdge(*nearest);
    return Rect::FromMinSize({x, nearest->cell.Min().y}, {0.f, nearest->cell.Size().y});
}

size_t TextLayout::OffsetAt(Vector2 point) const {
    size_t offset = _byteCount;
    float nearest = glm::distance(point, CaretAt(_byteCount).Center());
    for (const PlacedGlyph& glyph : _placed) {
        const float distance = glm::distance(point, Vector2(LeadingEdge(glyph), glyph.cell.Center().y));
        if (distance < nearest) {
            nearest = distance;
            offset = glyph.byteOffset;
        }
    }
    return offset;
}

const Sprite* TextLayout::FirstSprite() const {
    const auto found = std::ranges::find_if(_markup.spans, &TextSpan::sprite);
    return found == _markup.spans.end() ? nullptr : found->sprite;
}

std::string TextLayout::PlainText() const {
    std::u16string units = _markup.units;
    // Neither a sprite's place nor the marks that isolate a name are letters that one reads.
    std::erase_if(units, [](char16_t unit) {
        return unit == Markup::SpritePlaceholder || (unit >= FirstIsolate && unit <= PopIsolate);
    });
    return Utf::FromUtf16(units);
}

} // namespace Corvel
