/*
 * Holds a fixed set of panel looks, built at compile time, and picks one for a day's prize and
 * state. Theme expands a few base colours into the full structure, GetTheme returns a reference to
 * one of the constants, and GetColor reads a single part's colour from it. Nothing here changes at
 * run time, so callers can share the returned theme.
 */
#include "meta/missions/weekly/MissionUiTheme.h"

#include "chests/ChestType.h"

#include <stdexcept>

namespace Corvel {

namespace {

constexpr std::string_view Stripes = "missions/panel-stripes";
constexpr std::string_view Bubbles = "missions/panel-bubbles";

struct Look {
    std::string_view pattern;
    bool gradient = false;
    /// The gradient's top, and the arrow's colour; the face's colour when zero.
    std::uint32_t top = 0;
};

// One glow colour serves the splashes, the dots and the glow, and the edge colour becomes the
// shadow.
constexpr MissionUiTheme Theme(std::uint32_t face, std::uint32_t edge, std::uint32_t glow, int idle, bool flare,
                               Look look) {
    // Designated initialisers have to follow the order in which the structure declares its fields,
    // so a reordering there has to be repeated here.
    return {.Background = look.pattern,
            .BackgroundColor = Color::Hex(face),
            .BackgroundGradient = look.gradient,
            .Flare = flare,
            .IdleEffect = idle,
            .SplashColor = Color::Hex(glow),
            .DotColor = Color::Hex(glow),
            .ShadowColor = Color::Hex(edge),
            .GlowColor = Color::Hex(glow),
            .ArrowColor = Color::Hex(look.top != 0 ? look.top : face)};
}

// The empty look means no pattern and no gradient, and its zero top gives the arrow the face
// colour 0xA9B2CE. The claimable theme below sets a top, so its arrow is 0x8BEA7C instead.
constexpr MissionUiTheme CompletedTheme = Theme(0xA9B2CE, 0x747E9F, 0xE9EEFA, 0, false, {});
constexpr MissionUiTheme ClaimableTheme = Theme(0x4FD167, 0x2B9A43, 0xFFF3B0, 2, true, {Bubbles, true, 0x8BEA7C});
constexpr MissionUiTheme CoinsTheme = Theme(0xFFC233, 0xD88A0B, 0xFFFD66, 1, false, {Stripes});
constexpr MissionUiTheme GemsTheme = Theme(0xFF7AC2, 0xCC4590, 0xEB93F2, 4, false, {Bubbles});
constexpr MissionUiTheme CommonChestTheme = Theme(0x3E9BFF, 0x2268C9, 0xA2ECFF, 1, false, {Stripes});
constexpr MissionUiTheme RareChestTheme = Theme(0x2FD6B8, 0x159C87, 0xFEF047, 2, false, {Bubbles});
constexpr MissionUiTheme EpicChestTheme = Theme(0x9B6BFF, 0x6A3FD0, 0xF399FF, 3, false, {Stripes});
constexpr MissionUiTheme LegendChestTheme = Theme(0xFF6161, 0xC93A47, 0xFFFF1A, 3, true, {Bubbles, true, 0xFFA24C});
constexpr MissionUiTheme ClassicChestTheme = Theme(0x3E9BFF, 0x2268C9, 0xBBDEFF, 0, false, {Stripes});

} // namespace

Color MissionUiTheme::GetColor(const MissionUiTheme& theme, CustomizableElement element) {
    switch (element) {
    case CustomizableElement::Background:
        return theme.BackgroundColor;
    case CustomizableElement::Splashes:
        return theme.SplashColor;
    case CustomizableElement::Dots:
        return theme.DotColor;
    case CustomizableElement::Shadow:
        return theme.ShadowColor;
    case CustomizableElement::Glow:
        return theme.GlowColor;
    case CustomizableElement::Arrow:
        return theme.ArrowColor;
    }
    // Reached only by a value cast from outside the enumeration, since each enumerator returns
    // above.
    throw std::out_of_range("element");
}

const MissionUiTheme& MissionUiTheme::GetTheme(CurrencyAmount reward, bool completed, bool claimable) {
    // The order matters when both flags are set: a completed day keeps its muted look. The reward
    // is examined only when neither flag is set.
    if (completed) {
        return CompletedTheme;
    }
    if (claimable) {
        return ClaimableTheme;
    }
    if (reward.IsChest()) {
        switch (reward.GetChestType()) {
        case ChestType::Common:
        case ChestType::CommonNewChar:
        case ChestType::CommonFtue:
            return CommonChestTheme;
        case ChestType::Rare:
        case ChestType::RareNewChar:
            return RareChestTheme;
        case ChestType::Epic:
        case ChestType::EpicNewChar:
            return EpicChestTheme;
        case ChestType::Legendary:
        case ChestType::LegendaryNewChar:
            return LegendChestTheme;
        case ChestType::Classic:
            return ClassicChestTheme;
        default:
            // A chest type not listed above falls back to the coins look, so a new type needs its
            // own case to look different.
            return CoinsTheme;
        }
    }
    // Any currency other than GE that is not a chest also gets the coins look.
    return reward.Currency == Currency::GE ? GemsTheme : CoinsTheme;
}

} // namespace Corvel
