/*
 * Derives a prize's name, kind, visibility and multiplied quantity from its flags and amount.
 * Nothing is stored, so the answers follow the fields as they are at the call.
 */
#include "gameplay/hud/milestones/GameplayMilestonesPrize.h"

#include "engine/data/Enum.h"
#include "engine/data/FormatText.h"
#include "engine/math/Scalar.h"
#include "gameplay/hud/config/HudConditions.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/world/WorldLeagueController.h"

namespace Corvel {

// The flags are checked before the currency because a roulette also carries the amount drawn for
// it, and would otherwise be named after that.
std::string GameplayMilestonesPrize::PrizeType() const {
    if (IsRoulette) {
        return "Roulette";
    }
    if (IsCrown) {
        return "Crown";
    }
    return IsBonusGame ? "BonusGame" : std::string(Enum::Name(CurrencyAmount.Currency));
}

bool GameplayMilestonesPrize::IsCurrency() const {
    // A roulette counts whatever it drew, even a chest. Other prizes need an amount that is not a
    // chest.
    return IsRoulette || (!IsFinal() && HasAmount() && !CurrencyAmount.IsChest());
}

bool GameplayMilestonesPrize::Hidden() const {
    return IsBonusGame && WorldLeagueController::UserEnrolled() &&
           ChaptersController::CurrentMode() != ProgressionMode::Chapter;
}

int GameplayMilestonesPrize::MultipliedQuantity(float multiplier) const {
    const int quantity = CurrencyAmount.Quantity;
    // Rounds to a whole number: 33 times 1.2 is 39.6, which gives 40.
    return CurrencyAmount.IsChest() ? quantity : Math::RoundToInt(static_cast<float>(quantity) * multiplier);
}

std::string GameplayMilestonesPrize::ToString() const {
    const std::string place = FormatText("[({0}),", Position);
    if (IsFinal()) {
        return place + (IsCrown ? "(Crown)] " : "(BonusGame)] ");
    }
    return place +
           (IsRoulette ? "(Roulette)] " : FormatText("({0} {1})] ", CurrencyAmount.Currency, CurrencyAmount.Quantity));
}

} // namespace Corvel
