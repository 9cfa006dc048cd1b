#include "app/views/GameViews.h"
#include "gameplay/arena/tutorial/QuickRespawnPopupView.h"
#include "gameplay/hud/GameScreenView.h"
#include "gameplay/hud/config/GameplayReskinConfig.h"
#include "online/views/screen/PartyGameplayView.h"
#include "powers/breaktime/PowersBreakTimePopupView.h"

namespace Corvel {

void GameViews::AddMatch(UIConfiguration& views) {
    views.AddPopup<QuickRespawnPopupView>();
    views.AddPopup<PowersBreakTimePopupView>();
    views.AddScreen<GameScreenView>()
        .Cached(UIPrewarmLevel::Core)
        .Variant("Reskin", 1, GameScreenView::BuildReskin, typeid(GameplayReskinConfig));
    views.AddScreen<Online::PartyGameplayView>();
}

} // namespace Corvel
