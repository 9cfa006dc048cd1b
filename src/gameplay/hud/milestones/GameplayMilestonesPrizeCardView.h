#pragma once

#include "gameplay/hud/milestones/GameplayMilestonesPrize.h"
#include "ui/kit/Kit.h"

namespace Corvel {

/// A prize on the level end.
// TODO(gameplay/hud): everything but what the level end calls
class GameplayMilestonesPrizeCardView final : public Component {
public:
    static Ref<GameplayMilestonesPrizeCardView> Build(Node& parent) {
        return Kit::Card(parent).Size(220.f, 260.f).Add<GameplayMilestonesPrizeCardView>();
    }

    void SetData(Ref<GameplayMilestonesPrize> prize) { _prize = std::move(prize); }
    const Ref<GameplayMilestonesPrize>& Prize() const { return _prize; }
    void SkipRoulette() {}
    void Multiply(float /*multiplier*/, bool /*instant*/) {}
    void SetClaimed(bool /*claimed*/, bool /*instant*/) {}

private:
    Ref<GameplayMilestonesPrize> _prize;
};

} // namespace Corvel
