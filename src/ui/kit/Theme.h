#pragma once

#include "engine/math/Color.h"

namespace Corvel::Kit {

/// A face colour and the darker one of its lip.
struct Tone {
    Color face;
    Color shade;

    /// For a colour that the theme does not have, such as a player's.
    static constexpr Tone From(const Color& face) {
        return {face, {face.r * 0.72f, face.g * 0.7f, face.b * 0.78f, face.a}};
    }

    bool operator==(const Tone&) const = default;
};

namespace Tones {
inline constexpr Tone Go{Color::Hex(0x4FD167), Color::Hex(0x2B9A43)};
inline constexpr Tone Reward{Color::Hex(0xFFC233), Color::Hex(0xD88A0B)};
inline constexpr Tone Neutral{Color::Hex(0x3E9BFF), Color::Hex(0x2268C9)};
inline constexpr Tone Danger{Color::Hex(0xFF6161), Color::Hex(0xC93A47)};
inline constexpr Tone Special{Color::Hex(0x9B6BFF), Color::Hex(0x6A3FD0)};
inline constexpr Tone Mint{Color::Hex(0x2FD6B8), Color::Hex(0x159C87)};
inline constexpr Tone Pink{Color::Hex(0xFF7AC2), Color::Hex(0xCC4590)};
inline constexpr Tone Locked{Color::Hex(0xA9B2CE), Color::Hex(0x747E9F)};
inline constexpr Tone Paper{Color::Hex(0xFFFFFF), Color::Hex(0xB9C3E0)};
inline constexpr Tone Land{Color::Hex(0xFBF6EA), Color::Hex(0xD9C7A3)};
inline constexpr Tone Night{Color::Hex(0x39426F), Color::Hex(0x232A4D)};
} // namespace Tones

namespace Theme {
inline constexpr Color Ink = Color::Hex(0x232A4D);
/// Text of second rank on a panel.
inline constexpr Color SoftInk = Color::Hex(0x66709A);
inline constexpr Color Tray = Color::Hex(0xE9EEFA);
/// An empty track on a panel.
inline constexpr Color Groove = Color::Hex(0xD2D9EE);
/// A pill or an empty track over colour.
inline constexpr Color Glass = Ink.WithAlpha(0.55f);
inline constexpr Color Dimming = Ink.WithAlpha(0.72f);
inline constexpr Color Shadow = Ink.WithAlpha(0.24f);
inline constexpr Color Gold = Color::Hex(0xFFE27A);
inline constexpr Color SeaTop = Color::Hex(0x5CC8F2);
inline constexpr Color SeaBottom = Color::Hex(0x2C86DE);

/// Lengths are in units of the canvas, which is at least this wide and this high.
inline constexpr float ScreenWidth = 1080.f;
inline constexpr float ScreenHeight = 1920.f;
inline constexpr float Margin = 36.f;
inline constexpr float Gap = 24.f;
inline constexpr float TouchTarget = 110.f;
inline constexpr float SmallCorner = 28.f;
inline constexpr float Corner = 44.f;
inline constexpr float LargeCorner = 64.f;

/// The least that a text shrinks to before it takes a second line, where it may.
inline constexpr float LeastText = 36.f;
inline constexpr float SmallText = 38.f;
inline constexpr float BodyText = 50.f;
inline constexpr float HeadingText = 72.f;
inline constexpr float DisplayText = 110.f;
} // namespace Theme

} // namespace Corvel::Kit
