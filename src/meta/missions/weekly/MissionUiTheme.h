#pragma once

#include "economy/CurrencyAmount.h"
#include "engine/math/Color.h"

#include <string_view>

namespace Corvel {

/// The parts of the day prize panel that a theme colours.
enum class CustomizableElement { Background = 0, Splashes = 1, Dots = 2, Shadow = 3, Glow = 4, Arrow = 5 };

/// The look of the day prize panel for one kind of prize or state.
struct MissionUiTheme {
    /// The art key of the pattern over the panel's face; empty for none.
    std::string_view Background;
    Color BackgroundColor;
    bool BackgroundGradient = false;
    bool Flare = false;
    /// 0 none, 1 waves, 2 sparkles, 3 spiral, 4 diamond.
    int IdleEffect = 0;
    Color SplashColor;
    Color DotColor;
    Color ShadowColor;
    Color GlowColor;
    Color ArrowColor;

    /// Throws `std::out_of_range` naming "element" for a value outside the enumeration.
    static Color GetColor(const MissionUiTheme& theme, CustomizableElement element);
    /// Claimed first, then claimable, then by the prize.
    static const MissionUiTheme& GetTheme(CurrencyAmount reward, bool completed, bool claimable);
};

} // namespace Corvel
