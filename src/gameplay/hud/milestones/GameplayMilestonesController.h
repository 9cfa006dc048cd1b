#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

namespace Corvel {

class GameplayMilestonesPrize;
struct CurrencyHudOptions;

/// The prizes along the match's progress bar.
// TODO(gameplay/hud): everything but what the match calls
class GameplayMilestonesController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    bool HasBonusGameToReward() const { return false; }
    void DiscardCurrentMatchPrizes() {}
    bool IsEnabledAndReachFTA() const { return false; }
    std::vector<Ref<GameplayMilestonesPrize>> GetPendingPrizesWithCurrency() const { return {}; }
    void RedeemPendingPrize(const Ref<GameplayMilestonesPrize>&, const CurrencyHudOptions&,
                            const Action& /*onChestClosed*/, bool /*reward*/, float /*multiplier*/) {}
};

} // namespace Corvel
