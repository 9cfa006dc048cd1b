#pragma once

#include "economy/CurrencyAmount.h"
#include "engine/object/Object.h"

namespace Corvel {

/// One prize along the match's progress bar.
// TODO(gameplay/hud): everything but what chooses its picture
class GameplayMilestonesPrize final : public Object {
public:
    Corvel::CurrencyAmount CurrencyAmount;
    bool IsRoulette = false;
    bool IsBonusGame = false;
    bool IsCrown = false;
};

} // namespace Corvel
