#pragma once

#include "engine/scene/Component.h"
#include "meta/levelend/LevelEndModel.h"

namespace Corvel {

class GameplayMilestonesPrizeCardView;

/// The row of prize cards on the level end, and the granting of what they show.
class LevelEndPrizesView final : public Component {
public:
    static Ref<LevelEndPrizesView> Build(Node& parent);

    void Clear();
    /// Deals the cards, one after another.
    void Show(const std::vector<Ref<GameplayMilestonesPrize>>& prizes);
    bool HasPrizesToClaim() const { return !_cards.empty() && !_isClaimed; }

    /// Grants every prize at once; the coins and gems fly from their cards after `flightDelay`.
    void Grant(float multiplier, float flightDelay);
    void ShowMultiplied(float multiplier) const;
    void ShowClaimed() const;

private:
    std::vector<Handle<GameplayMilestonesPrizeCardView>> _cards;
    bool _isClaimed = false;
};

} // namespace Corvel
