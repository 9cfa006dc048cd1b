#include "app/views/GameViews.h"
#include "skins/outfits/popup/OutfitsPopupView.h"

namespace Corvel {

void GameViews::AddSkins(UIConfiguration& views) {
    // TODO(characters/screens): the screens of skins and characters
    views.AddPopup<OutfitsPopupView>();
}

} // namespace Corvel
