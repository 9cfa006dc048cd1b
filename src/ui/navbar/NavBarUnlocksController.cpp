#include "ui/navbar/NavBarUnlocksController.h"

#include "appservices/localization/LocalizationParametersController.h"
#include "core/signals/EventBus.h"
#include "features/FeatureManager.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/missions/FirstWeekController.h"
#include "meta/missions/MissionsV2Manager.h"
#include "ui/framework/UIController.h"
#include "ui/navbar/NavBarController.h"
#include "ui/navbar/NavBarScreens.h"
#include "ui/toasts/ToastController.h"

#include <algorithm>

namespace Corvel {

struct NavBarUnlocksController::GatedTab {
    UIViewId ScreenType;
    const char* Key = "NavBarLockedDesc_FTA";
    const char* Fallback = "Play more games to unlock";
    /// The feature whose first appearance the toast counts down to.
    const FeatureSlot* Feature = nullptr;
    /// The first week's lock on the tab, whose games the toast also counts down.
    FtueChange FirstWeekLock = FtueChange::None;
};

std::vector<NavBarUnlocksController::GatedTab> NavBarUnlocksController::GatedTabs() {
    const FeatureConfiguration& features = FeatureManager::Configuration();
    return {
        {.ScreenType = UIViewId::Of<CharactersShopScreenView>(),
         .Feature = &features.IAPStore,
         .FirstWeekLock = FtueChange::LockedShop},
        {UIViewId::Of<WorldScreenView>(), "NavBarLockedDesc_Country", "Complete a country to unlock"},
        // It opens with the first skin or hero won, which is what it says.
        {UIViewId::Of<CharacterSelectionScreenView>(), "NavBarLockedDesc_Skins", "Win a new skin or hero to unlock",
         nullptr, FtueChange::LockedSkinList},
        MissionsV2Manager::Enabled() ? GatedTab{.ScreenType = UIViewId::Of<MissionsV2ScreenView>(),
                                                .Feature = &features.MissionsV2,
                                                .FirstWeekLock = FtueChange::LockedMissions}
                                     : GatedTab{.ScreenType = UIViewId::Of<MissionsScreenView>(),
                                                .Feature = &features.WeeklyMissions,
                                                .FirstWeekLock = FtueChange::LockedMissions},
    };
}

void NavBarUnlocksController::OnServiceInitialize() {
    const auto refresh = [this](const auto&) { UpdateNavBar(/*animated=*/false); };
    EventBus::PostGameFinishedAllModes.Subscribe(this, refresh);
    EventBus::CountryComplete.Subscribe(this, refresh);
    // The chapters come with the main scene, which starts after this one: the game's load is when they are there.
    FollowModeSwaps();
    EventBus::GameLoaded.Subscribe(this, [this] { FollowModeSwaps(); });
    // The bar applies the states once it has loaded, should it still be loading.
    UpdateNavBar(/*animated=*/false);
}

void NavBarUnlocksController::FollowModeSwaps() {
    if (const auto chapters = ServiceController::TryGet<ChaptersController>()) {
        chapters->MainMenuSwapped.UnsubscribeAll(this);
        chapters->MainMenuSwapped.Subscribe(this, [this](ProgressionMode) { UpdateNavBar(/*animated=*/false); });
    }
}

void NavBarUnlocksController::UpdateNavBar(bool animated) const {
    for (const GatedTab& tab : GatedTabs()) {
        const bool isOpen = _uiController->HasView(tab.ScreenType) && _uiController->IsScreenAvailable(tab.ScreenType);
        _navBar->SetUnlockedState(tab.ScreenType, isOpen, animated);
    }
}

void NavBarUnlocksController::RegisterLockedClickCallbacks() {
    for (const GatedTab& tab : GatedTabs()) {
        _navBar->AddLockedClickCallback(tab.ScreenType, WhileAlive(this, [this, tab] { OnLockedClicked(tab); }));
    }
}

void NavBarUnlocksController::OnLockedClicked(const GatedTab& tab) const {
    const auto toasts = ServiceController::Get<ToastController>();
    if (!_uiController->HasView(tab.ScreenType)) {
        toasts->ShowLocalizedToast("NavBarLockedDesc_Soon", "Come back later!");
        return;
    }
    // The games that the feature's first appearance and the first week's lock still ask, whichever asks more.
    const int featureGames =
        tab.Feature ? tab.Feature->Record().GetFirstTimeAppearanceValue() - FeatureManager::CurrentLevel() : 0;
    const int gamesLeft = std::max(featureGames, FirstWeekController::GamesUntilCleared(tab.FirstWeekLock));
    if (gamesLeft >= 1) {
        ServiceController::Get<LocalizationParametersController>()->SetParameter("NAV_FTA_REQUIREMENT",
                                                                                 std::to_string(gamesLeft));
        toasts->ShowLocalizedToast("NavBarLockedDesc_FTA", tab.Fallback);
        return;
    }
    // Enough games played, and the first week's reward for them still to open: there is no count to tell.
    if (tab.Feature) {
        toasts->ShowLocalizedToast("NavBarLockedDesc_More", tab.Fallback);
        return;
    }
    toasts->ShowLocalizedToast(tab.Key, tab.Fallback);
}

} // namespace Corvel
