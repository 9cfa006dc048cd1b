/*
 * Registers the views of a match, from the pause and respawn popups to the bonus game and the
 * gameplay screens of the party and team battle modes.
 */
#include "app/views/GameViews.h"
#include "gameplay/arena/tutorial/QuickRespawnPopupView.h"
#include "gameplay/hud/GameScreenView.h"
#include "gameplay/hud/config/GameplayReskinConfig.h"
#include "gameplay/match/pause/MatchPausePopupView.h"
#include "meta/bonus/ui/BonusGameRvPopupView.h"
#include "meta/bonus/ui/BonusGameScreenView.h"
#include "meta/events/teambattle/arena/views/TeamBattleGameplayViewV2.h"
#include "online/views/screen/PartyGameplayView.h"
#include "powers/breaktime/PowersBreakTimePopupView.h"

namespace Corvel {

void GameViews::AddMatch(UIConfiguration& views) {
    views.AddPopup<QuickRespawnPopupView>();
    views.AddPopup<MatchPausePopupView>();
    views.AddPopup<PowersBreakTimePopupView>();
    views.AddPopup<BonusGameRvPopupView>();
    views.AddScreen<BonusGameScreenView>();
    // Only the variant depends on GameplayReskinConfig. The screen itself has no Requires, so it
    // does not need that configuration to be registered with its default build.
    views.AddScreen<GameScreenView>()
        .Cached(UIPrewarmLevel::Core)
        .Variant("Reskin", 1, GameScreenView::BuildReskin, typeid(GameplayReskinConfig));
    views.AddScreen<Online::PartyGameplayView>();
    views.AddScreen<TeamBattleGameplayViewV2>();
}

} // namespace Corvel
