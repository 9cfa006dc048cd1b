/*
 * Registers the screens for choosing and inspecting characters, together with the popups for
 * outfits and power chests.
 */
#include "app/views/GameViews.h"
#include "characters/screens/CharacterInfosScreenView.h"
#include "characters/selection/CharacterSelectionScreenView.h"
#include "characters/tutorial/CharacterPowersTutorialScreenView.h"
#include "chests/popup/PowersChestPopupView.h"
#include "meta/home/availability/ScreenAvailabilityConditions.h"
#include "skins/outfits/popup/OutfitsPopupView.h"

namespace Corvel {

void GameViews::AddSkins(UIConfiguration& views) {
    // Unlike the shop or the season screen, this main screen names no required configuration, so
    // its condition is the only gate set here.
    views.AddScreen<CharacterSelectionScreenView>()
        .On(UIViewLayerType::MainScreens)
        .Cached()
        .When(MakeRef<CharacterSelectionScreenAvailabilityCondition>());
    views.AddScreen<CharacterInfosScreenView>();
    views.AddScreen<CharacterPowersTutorialScreenView>();
    views.AddPopup<OutfitsPopupView>();
    views.AddPopup<PowersChestPopupView>();
}

} // namespace Corvel
