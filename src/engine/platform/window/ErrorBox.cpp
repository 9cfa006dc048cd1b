/*
 * Lays out and paints a message box with a title, a mark, wrapped text and one button into a
 * bitmap, pixel by pixel. The constructor measures once: it shapes the texts, fixes the main
 * rectangles in pixels and fills the cache of glyph distance fields. Draw then paints from those
 * results for a given button state, back to front, and IsOnButton tests a pixel against the same
 * button rectangle. Rectangles count y downwards and text layouts upwards, so areas are flipped
 * before the final arrangement of the text, and DrawText flips back.
 */
#include "engine/platform/window/ErrorBox.h"

#include "engine/text/Font.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Corvel {

namespace {

constexpr Color Ink = Color::Hex(0x232A4D);
constexpr Color Panel = Color::Hex(0xFFFFFF);
constexpr Color Tray = Color::Hex(0xE9EEFA);
constexpr Color TrayEdge = Color::Hex(0xB9C3E0);
constexpr Color TitleBand = Color::Hex(0x9B6BFF);
constexpr Color TitleBandEdge = Color::Hex(0x6A3FD0);
constexpr Color Go = Color::Hex(0x4FD167);
constexpr Color GoHovered = Color::Hex(0x66DC7C);
constexpr Color GoEdge = Color::Hex(0x2B9A43);
constexpr Color Danger = Color::Hex(0xFF6161);
constexpr Color DangerEdge = Color::Hex(0xC93A47);

// In points.
constexpr float Margin = 24.f;
constexpr float HeaderHeight = 52.f;
// The strip of darker colour under the header and under the button's face; both the layout and the
// pressed state count on it.
constexpr float Lip = 5.f;
constexpr float TitleSize = 28.f;
constexpr float TextSize = 19.f;
constexpr float LabelSize = 24.f;
constexpr float IconSide = 40.f;
constexpr float IconGap = 16.f;
constexpr float FooterPadding = 14.f;
constexpr float ButtonHeight = 46.f;
constexpr float ButtonCorner = 14.f;
constexpr float ButtonPadding = 30.f;
constexpr float ButtonNarrowest = 120.f;
/// A line that a reader takes in at a glance; a short message keeps the box from being a sliver.
constexpr float LongestLine = 460.f;
constexpr float ShortestLine = 240.f;
/// In em of the text that they surround.
constexpr float TitleOutline = 0.11f;
constexpr float LabelOutline = 0.1f;

/// Negative inside.
float RoundedBoxDistance(Vector2 point, const Rect& box, float corner) {
    // The box shrunk by the corner radius, from which the distance is taken before the radius
    // comes off again. A box of 100 by 40 with corner 10 has a half of 40 by 10: the middle of its
    // right side gives q = (10, -10) and distance 0, its centre gives -20, and its square corner
    // gives about 4.1, outside.
    const Vector2 half = box.Size() / 2.f - corner;
    const Vector2 q = glm::abs(point - box.Center()) - half;
    return glm::length(glm::max(q, Vector2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - corner;
}

/// The ink of a text's glyphs, from their fields less their margin, with y up; nothing when it draws nothing.
std::optional<Rect> InkOf(const TextLayout& layout,
                          const std::map<std::pair<const Font*, std::uint32_t>, DistanceField>& fields) {
    constexpr float Texel = 1.f / DistanceField::TexelsPerEm;
    constexpr float Spread = DistanceField::Spread * Texel;
    std::optional<Rect> ink;
    for (const PlacedGlyph& glyph : layout.Glyphs()) {
        // Only looks fields up and never makes them, so the caller must have put each glyph
        // through FieldOf first; a glyph without a field would be left out of the ink.
        const auto found = glyph.font ? fields.find({glyph.font, glyph.id}) : fields.end();
        if (found == fields.end() || found->second.width == 0) {
            continue;
        }
        const DistanceField& field = found->second;
        const Vector2 low = Vector2(field.left, field.bottom) * Texel + Spread;
        const Vector2 high = Vector2(field.left + field.width, field.bottom + field.height) * Texel - Spread;
        const Rect rect = Rect::FromMinMax(glyph.origin + low * glyph.size, glyph.origin + high * glyph.size);
        ink = ink ? ink->Union(rect) : rect;
    }
    return ink;
}

} // namespace

/// Straight colours over an opaque picture, the top row first.
struct ErrorBox::Canvas {
    int width;
    int height;
    std::vector<Color> pixels;

    // Starts filled with the panel's colour, so the body behind the message needs no box of its
    // own.
    Canvas(int columns, int rows) : width(columns), height(rows), pixels(static_cast<size_t>(columns) * rows, Panel) {}

    // Clips to the canvas, so callers may pass pixels outside it. Coverage multiplies the colour's
    // own alpha: the gloss at alpha 0.3 and full coverage moves a pixel 30% of the way to white,
    // and the result stays opaque.
    void Blend(int x, int y, Color color, float coverage) {
        if (x < 0 || y < 0 || x >= width || y >= height || coverage <= 0.f) {
            return;
        }
        Color& pixel = pixels[static_cast<size_t>(y) * width + x];
        pixel = LerpUnclamped(pixel, color, std::min(coverage, 1.f) * color.a).WithAlpha(1.f);
    }

    /// A rectangle from the top left, with round corners and smooth edges.
    void Box(const Rect& box, Color color, float corner = 0.f) {
        const int left = static_cast<int>(std::floor(box.x));
        const int top = static_cast<int>(std::floor(box.y));
        for (int y = top; y < static_cast<int>(std::ceil(box.YMax())); ++y) {
            for (int x = left; x < static_cast<int>(std::ceil(box.XMax())); ++x) {
                const Vector2 centre(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                // The distance is taken at the pixel's centre, and the edge is a ramp one pixel
                // wide. With a left side at 10.25, the centre of pixel 10 lies 0.25 inside and
                // gets 0.75, the share of it that the box covers.
                Blend(x, y, color, 0.5f - RoundedBoxDistance(centre, box, corner));
            }
        }
    }

    Bitmap ToBitmap() const {
        Bitmap bitmap(width, height);
        std::ranges::transform(pixels, bitmap.pixels.begin(), [](Color color) { return Color32(color); });
        return bitmap;
    }
};

// The scale turns points into pixels, and everything kept from here on is in pixels. The order
// matters: the text's width decides its height, that decides the box's height, and the flip for
// the text needs the final height.
ErrorBox::ErrorBox(const ErrorMessage& message, float scale) : _scale(scale), _isRightToLeft(message.isRightToLeft) {
    const float s = _scale;
    Font& font = *message.font;
    {
        // The fallbacks are chosen as the text is shaped; each glyph then keeps the font that it came from.
        const std::vector<Font*> previous(font.Fallbacks().begin(), font.Fallbacks().end());
        font.SetFallbacks(message.fallbacks);
        const TextStyle text{.font = &font,
                             .size = TextSize * s,
                             .alignment = TextAlign::TopLeft,
                             .wraps = true,
                             .balancesLines = true,
                             .isRich = false,
                             .isRightToLeft = message.isRightToLeft,
                             .alignsByStyle = true};
        _message.SetText(message.text, text);
        _title.SetText("Corvel", {.font = &font, .size = TitleSize * s, .isRich = false});
        _mark.SetText("!", {.font = &font, .size = IconSide * 0.8f * s, .isRich = false});
        _label.SetText(message.button,
                       {.font = &font, .size = LabelSize * s, .isRich = false, .isRightToLeft = message.isRightToLeft});
        // The font belongs to the caller, so its own fallbacks come back once all four texts are
        // shaped.
        font.SetFallbacks(previous);
    }

    // The unwrapped width, rounded up with a pixel to spare, within the two limits. At scale 2 a
    // message of 700.3 pixels gets 702, as the limits are then 480 and 920; a longer one than 920
    // wraps.
    const float lineWidth = std::clamp(std::ceil(_message.PreferredSize().x) + 1.f, ShortestLine * s, LongestLine * s);
    const Vector2 textSize = _message.PreferredSize(lineWidth);
    // The strokes of some scripts reach far out of their lines: the box makes room for them.
    _message.Arrange(Rect::FromMinSize({0.f, 0.f}, textSize), _isRightToLeft);
    // InkOf needs these fields before the box has its size. They are measured in em, so they stay
    // right when the message is arranged again in its final place.
    for (const PlacedGlyph& glyph : _message.Glyphs()) {
        if (glyph.font) {
            FieldOf(*glyph.font, glyph.id);
        }
    }
    // A message that draws nothing falls back on its extent, which makes both overhangs zero.
    const Rect ink = InkOf(_message, _fields).value_or(_message.Extent());
    const float above = std::max(ink.YMax() - _message.Extent().YMax(), 0.f);
    const float below = std::max(_message.Extent().y - ink.y, 0.f);

    const float labelWidth = _label.PreferredSize().x;
    // At scale 1 a label 50 wide would need 110 and gets the least width of 120, while a label 100
    // wide gets 160.
    const float buttonWidth = std::max(ButtonNarrowest * s, std::ceil(labelWidth) + 2.f * ButtonPadding * s);
    const float bodyTop = (HeaderHeight + Lip + Margin) * s;
    const float bodyHeight = std::max(above + textSize.y + below, IconSide * s);
    // Rounded up to a whole pixel, so that the footer's top edge is sharp.
    const float footerTop = std::ceil(bodyTop + bodyHeight + Margin * s);
    const float footerHeight = (2.f * FooterPadding + ButtonHeight + Lip) * s;
    const float width = std::max((2.f * Margin + IconSide + IconGap) * s + lineWidth, buttonWidth + 2.f * Margin * s);
    _width = static_cast<int>(std::ceil(width));
    _height = static_cast<int>(std::ceil(footerTop + footerHeight));

    // The message's side, and the button's at its end, swap for a language that reads from the right.
    const float start = _isRightToLeft ? static_cast<float>(_width) - Margin * s : Margin * s;
    const float end = static_cast<float>(_width) - start;
    // Gives the left side of something of this length, placed at an offset from the side where
    // reading starts. In a box 400 wide at scale 1 the icon lies at 24, or at 376 - 40 = 336 from
    // the right.
    const auto fromStart = [&](float offset, float length) {
        return _isRightToLeft ? start - offset - length : start + offset;
    };
    _header = Rect::FromMinSize({0.f, 0.f}, {static_cast<float>(_width), HeaderHeight * s});
    _icon = Rect::FromMinSize({fromStart(0.f, IconSide * s), bodyTop}, Vector2(IconSide * s));
    const Rect text = Rect::FromMinSize({fromStart((IconSide + IconGap) * s, lineWidth), bodyTop + above}, textSize);
    _footer = Rect::FromMinSize({0.f, footerTop}, {static_cast<float>(_width), footerHeight});
    const float buttonLeft = _isRightToLeft ? end : end - buttonWidth;
    // The lip is part of the button's rectangle, so a click on it counts; the label below is
    // centred on the face alone.
    _button = Rect::FromMinSize({buttonLeft, footerTop + FooterPadding * s}, {buttonWidth, (ButtonHeight + Lip) * s});

    // Text is laid out with y up.
    const auto upwards = [&](const Rect& area) {
        // The area's lower side becomes its y: in a box 224 high, a header from 0 to 52 goes to y
        // = 172 with the same height.
        return Rect::FromMinSize({area.x, static_cast<float>(_height) - area.YMax()}, area.Size());
    };
    _message.Arrange(upwards(text), _isRightToLeft);
    _title.Arrange(upwards(_header.Expanded(-Margin * s / 2.f)));
    _mark.Arrange(upwards(_icon));
    _label.Arrange(upwards(Rect::FromMinSize(_button.Min(), {_button.width, ButtonHeight * s})), _isRightToLeft);
    // The remaining glyphs are put in the cache here, so that the first Draw does not have to
    // build them.
    for (const TextLayout* layout : {&_title, &_mark, &_label}) {
        for (const PlacedGlyph& glyph : layout->Glyphs()) {
            if (glyph.font) {
                FieldOf(*glyph.font, glyph.id);
            }
        }
    }
}

bool ErrorBox::IsOnButton(int x, int y) const {
    // Tests the pixel's centre, with y down from the box's top. The rectangle is not rounded, so
    // the small areas outside the round corners count as the button too.
    return _button.Contains({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
}

// Makes a glyph's field at its first use and keeps it for later draws, which is why a const method
// writes to the cache. The key holds the font's address, so a font must stay in place while the
// box is in use. The returned reference outlives later insertions, as a map does not move its
// entries.
const DistanceField& ErrorBox::FieldOf(const Font& font, std::uint32_t glyph) const {
    const auto key = std::pair(&font, glyph);
    auto found = _fields.find(key);
    if (found == _fields.end()) {
        found = _fields.emplace(key, DistanceField::Of(font.Outline(glyph))).first;
    }
    return found->second;
}

Bitmap ErrorBox::Draw(ButtonState state) const {
    const float s = _scale;
    Canvas canvas(_width, _height);

    // The edge colour goes first over the header and its lip together; the band then covers all
    // but the lip.
    canvas.Box(Rect::FromMinSize(_header.Min(), _header.Size() + Vector2(0.f, Lip * s)), TitleBandEdge);
    canvas.Box(_header, TitleBand);
    DrawText(canvas, _title, Colors::White, Ink, TitleOutline);

    // A corner of half the width turns the square into a disc; the darker one, 3 points lower,
    // shows as a crescent beneath.
    canvas.Box(Rect::FromMinSize(_icon.Min() + Vector2(0.f, 3.f * s), _icon.Size()), DangerEdge, _icon.width / 2.f);
    canvas.Box(_icon, Danger, _icon.width / 2.f);
    DrawText(canvas, _mark, Colors::White);
    DrawText(canvas, _message, Ink);

    canvas.Box(_footer, Tray);
    // At least one pixel thick, as a thinner line would fade at a scale below 1.
    canvas.Box(Rect::FromMinSize(_footer.Min(), {_footer.width, std::max(1.f, s)}), TrayEdge);
    // A pressed button sinks onto its lip.
    const float sunk = state == ButtonState::Pressed ? Lip * s * 0.6f : 0.f;
    const float corner = ButtonCorner * s;
    // Stays in place in every state. An unpressed face leaves 5 points of it in sight; a pressed
    // one sinks by 3 and leaves 2.
    canvas.Box(Rect::FromMinSize(_button.Min() + Vector2(0.f, Lip * s), {_button.width, ButtonHeight * s}), GoEdge,
               corner);
    const Rect face = Rect::FromMinSize(_button.Min() + Vector2(0.f, sunk), {_button.width, ButtonHeight * s});
    // A pressed button keeps the hovered colour, and only its position tells the two apart.
    canvas.Box(face, state == ButtonState::Up ? Go : GoHovered, corner);
    // The gloss across the top of the face.
    canvas.Box(Rect::FromMinSize(face.Min() + Vector2(6.f * s, 4.f * s), {face.width - 12.f * s, face.height * 0.32f}),
               Colors::White.WithAlpha(0.3f), corner * 0.6f);
    // The label moves down with the face, by the same amount.
    DrawText(canvas, _label, Colors::White, Ink, LabelOutline, sunk);
    return canvas.ToBitmap();
}

void ErrorBox::DrawText(Canvas& canvas, const TextLayout& layout, Color color, Color outline, float outlineWidth,
                        float lift) const {
    constexpr float Texel = 1.f / DistanceField::TexelsPerEm;
    const float height = static_cast<float>(_height);
    // All outlines go before all fills; glyph by glyph, the outline of one letter would cover the
    // edge of the letter before it.
    for (const bool isOutline : {true, false}) {
        if (isOutline && outlineWidth <= 0.f) {
            continue;
        }
        for (const PlacedGlyph& glyph : layout.Glyphs()) {
            if (!glyph.font) {
                continue;
            }
            const DistanceField& field = FieldOf(*glyph.font, glyph.id);
            if (field.width == 0 || field.height == 0) {
                continue;
            }
            // The field's corners in window pixels, y down.
            const float size = glyph.size;
            const float left = glyph.origin.x + static_cast<float>(field.left) * Texel * size;
            const float right = glyph.origin.x + static_cast<float>(field.left + field.width) * Texel * size;
            const float top =
                height - (glyph.origin.y + static_cast<float>(field.bottom + field.height) * Texel * size);
            const float bottom = height - (glyph.origin.y + static_cast<float>(field.bottom) * Texel * size);
            // The outline's width in pixels: 0.1 em at 24 pixels is 2.4. The painted area does not
            // grow with it, so an outline wider than the margin that the field has around its
            // glyph would be cut off.
            const float grow = isOutline ? outlineWidth * size : 0.f;
            const Color paint = isOutline ? outline : color;
            const auto value = [&](int column, int row) -> float {
                // Beyond the field counts as far outside the glyph, so the blend at its border
                // fades out and does not read past the array.
                if (column < 0 || row < 0 || column >= field.width || row >= field.height) {
                    return 0.f;
                }
                return static_cast<float>(field.texels[static_cast<size_t>(row) * field.width + column]) / 255.f;
            };
            // A positive lift moves the text down the window; the sampling below takes it off
            // again to find the same point of the glyph.
            for (int y = static_cast<int>(std::floor(top + lift)); y < static_cast<int>(std::ceil(bottom + lift));
                 ++y) {
                for (int x = static_cast<int>(std::floor(left)); x < static_cast<int>(std::ceil(right)); ++x) {
                    // The pixel's centre in the field's texels, whose centres lie half way between whole numbers.
                    const Vector2 em((static_cast<float>(x) + 0.5f - glyph.origin.x) / size,
                                     (height - (static_cast<float>(y) + 0.5f - lift) - glyph.origin.y) / size);
                    // Row 0 is the field's lowest, as em counts upwards. A point 3 texels from the
                    // field's left side becomes 2.5, half way between the centres of columns 2 and
                    // 3.
                    const Vector2 texel = em * DistanceField::TexelsPerEm -
                                          Vector2(static_cast<float>(field.left), static_cast<float>(field.bottom)) -
                                          0.5f;
                    // Rounds down and does not cut towards zero: -0.3 must give column -1, or the
                    // weight along the texel would be negative.
                    const int column = static_cast<int>(std::floor(texel.x));
                    const int row = static_cast<int>(std::floor(texel.y));
                    const Vector2 along = texel - Vector2(static_cast<float>(column), static_cast<float>(row));
                    const float sampled =
                        glm::mix(glm::mix(value(column, row), value(column + 1, row), along.x),
                                 glm::mix(value(column, row + 1), value(column + 1, row + 1), along.x), along.y);
                    // From the field's value to pixels inside the edge.
                    const float inside = (sampled - 0.5f) / DistanceField::ValuePerEm * size + grow;
                    // The value 0.5 is the glyph's edge and gives half coverage; half a pixel
                    // further in is full, half a pixel out is none. With an outline of 2.4 pixels
                    // that edge lies 2.4 pixels further out.
                    canvas.Blend(x, y, paint, std::clamp(inside + 0.5f, 0.f, 1.f));
                }
            }
        }
    }
}

} // namespace Corvel
