#pragma once

#include "engine/math/Rect.h"
#include "engine/render/Bitmap.h"
#include "engine/text/DistanceField.h"
#include "engine/text/TextLayout.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Corvel {

class Font;

/// What a start that cannot go on tells the player before it ends.
struct ErrorMessage {
    /// In the player's language.
    std::string text;
    /// The one button's label, in the same language.
    std::string button = "OK";
    bool isRightToLeft = false;
    /// The language's font, with the fonts that it takes the letters it lacks from while the box is made. Null where
    /// the fonts are what is missing or damaged: the desktop's own box then shows `plainText`.
    Font* font = nullptr;
    std::vector<Font*> fallbacks;
    /// For the desktop's own box, which draws the Latin alphabets alone.
    std::string plainText;
};

/// The picture of the box in which a refusal waits for the player: the game's name, the message and one button, laid
/// out and drawn by the game's own text engine on the CPU, so that it needs no graphics driver and shows every script
/// that the game's fonts do. It is as wide as the message needs up to a comfortable line, and as high as its lines.
class ErrorBox {
public:
    enum class ButtonState { Up, Hovered, Pressed };

    /// `message.font` must not be null. `scale` is the display's pixels per point.
    explicit ErrorBox(const ErrorMessage& message, float scale = 1.f);

    int Width() const { return _width; }
    int Height() const { return _height; }
    /// Whether a point, in pixels from the top left, is on the button.
    bool IsOnButton(int x, int y) const;
    /// From the top left, as `IsOnButton` measures.
    const Rect& ButtonArea() const { return _button; }

    Bitmap Draw(ButtonState state = ButtonState::Up) const;

    /// Laid out with y up from the bottom left, as the game lays out text.
    const TextLayout& Message() const { return _message; }
    const TextLayout& ButtonLabel() const { return _label; }

private:
    struct Canvas;

    void DrawText(Canvas& canvas, const TextLayout& layout, Color color, Color outline = {0.f, 0.f, 0.f, 0.f},
                  float outlineWidth = 0.f, float lift = 0.f) const;
    const DistanceField& FieldOf(const Font& font, std::uint32_t glyph) const;

    float _scale;
    bool _isRightToLeft;
    int _width = 0;
    int _height = 0;
    Rect _header;
    Rect _icon;
    Rect _button;
    Rect _footer;
    TextLayout _title;
    TextLayout _message;
    TextLayout _mark;
    TextLayout _label;
    mutable std::map<std::pair<const Font*, std::uint32_t>, DistanceField> _fields;
};

} // namespace Corvel
