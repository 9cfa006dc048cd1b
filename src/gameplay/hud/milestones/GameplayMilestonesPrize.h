#pragma once

#include "economy/CurrencyAmount.h"

namespace Corvel {

/// One prize along the match's progress bar.
// TODO(gameplay/hud): everything but what chooses its picture
struct GameplayMilestonesPrize {
    Corvel::CurrencyAmount CurrencyAmount;
    bool IsRoulette = false;
    bool IsBonusGame = false;
    bool IsCrown = false;
};

} // namespace Corvel
