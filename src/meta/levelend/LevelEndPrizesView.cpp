#include "meta/levelend/LevelEndPrizesView.h"

#include "core/services/ServiceController.h"
#include "economy/CurrencyHudOptions.h"
#include "engine/data/FormatText.h"
#include "engine/scene/Template.h"
#include "gameplay/hud/milestones/GameplayMilestonesController.h"
#include "gameplay/hud/milestones/GameplayMilestonesMultiplierCursorView.h"
#include "gameplay/hud/milestones/GameplayMilestonesPrizeCardView.h"
#include "meta/levelend/Celebration.h"
#include "ui/kit/Kit.h"

#include <cmath>

namespace Corvel {

namespace {

constexpr float DealInterval = 0.12f;
constexpr float CursorSeconds = 0.6f;
/// The tag over a card stands clear of the badge and the check that sit over its upper corner.
constexpr float PlaceTagRise = 72.f;
/// Its label, at six tenths of its height, stands above the smallest size of text; neighbouring tags keep a gap.
constexpr float PlacePillHeight = 66.f;
constexpr float PlacePillWidth = 180.f;

} // namespace

Ref<LevelEndPrizesView> LevelEndPrizesView::Build(Node& parent) {
    Draft root(parent, "Prizes");
    auto& view = Kit::Place(root).Fill().Add<LevelEndPrizesView>();
    Kit::AsRow(root);
    return root.Wake(view);
}

void LevelEndPrizesView::Clear() {
    for (const auto& card : std::exchange(_cards, {})) {
        Destroy(card->Owner());
    }
    _isClaimed = false;
}

void LevelEndPrizesView::Show(const std::vector<Ref<GameplayMilestonesPrize>>& prizes) {
    for (const auto& prize : prizes) {
        const auto card = GameplayMilestonesPrizeCardView::Build(Owner());
        card->SetData(prize);
        // The share of the arena painted when the match gave it, as its bar showed it: the brush of "Painted" says
        // that it counts the match, not the country's bar above it.
        const int place = static_cast<int>(std::lround(prize->Position * 100.f));
        Kit::Pill(card->Owner(), "brush", Kit::Literal(FormatText("{0}%", place)), PlacePillHeight)
            .Width(PlacePillWidth)
            .On(Anchor::Top, 0.f, PlaceTagRise)
            .Named("Place");
        Celebration::PopIn(card->Owner(), DealInterval * static_cast<float>(_cards.size()));
        _cards.emplace_back(card);
    }
}

void LevelEndPrizesView::Grant(float multiplier, float flightDelay) {
    if (std::exchange(_isClaimed, true)) {
        return;
    }
    const auto milestones = ServiceController::Get<GameplayMilestonesController>();
    for (const auto& card : _cards) {
        card->SkipRoulette();
        milestones->RedeemPendingPrize(card->Prize(), CurrencyHudOptions::BurstParticles(card->Owner(), flightDelay),
                                       {},
                                       /*reward=*/true, multiplier);
    }
}

void LevelEndPrizesView::ShowMultiplied(float multiplier) const {
    for (const auto& card : _cards) {
        card->Multiply(multiplier, /*instant=*/false);
        const auto cursor = GameplayMilestonesMultiplierCursorView::Build(card->Owner());
        cursor->Show(multiplier, Kit::Theme::Gold);
        cursor->DelayCall(CursorSeconds, [&cursor = *cursor] { cursor.Hide(/*instantly=*/false); });
    }
}

void LevelEndPrizesView::ShowClaimed() const {
    for (const auto& card : _cards) {
        card->SetClaimed(true, /*instant=*/false);
    }
}

} // namespace Corvel
