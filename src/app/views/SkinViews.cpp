#include "app/views/GameViews.h"
#include "characters/screens/CharacterInfosScreenView.h"
#include "characters/tutorial/CharacterPowersTutorialScreenView.h"
#include "chests/PowerChestPopupView.h"
#include "skins/outfits/popup/OutfitsPopupView.h"

namespace Corvel {

void GameViews::AddSkins(UIConfiguration& views) {
    views.AddScreen<CharacterInfosScreenView>();
    views.AddScreen<CharacterPowersTutorialScreenView>();
    views.AddPopup<OutfitsPopupView>();
    views.AddPopup<PowerChestPopupView>();
}

} // namespace Corvel
