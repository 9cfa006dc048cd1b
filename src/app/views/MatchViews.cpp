#include "app/views/GameViews.h"
#include "gameplay/arena/tutorial/QuickRespawnPopupView.h"
#include "gameplay/hud/GameScreenView.h"

namespace Corvel {

void GameViews::AddMatch(UIConfiguration& views) {
    views.AddPopup<QuickRespawnPopupView>();
    views.AddScreen<GameScreenView>().Cached(UIPrewarmLevel::Core);
    // TODO(gameplay/hud): the match's popups
}

} // namespace Corvel
