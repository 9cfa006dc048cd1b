/*
 * Adds a debug menu that shows the season's level and points, grants points and resets progress.
 * Grants go through CurrenciesController like real earnings, and the home screen is then refreshed
 * according to whether a reward is pending.
 */
#include "meta/chapters/ChaptersController.h"

#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "economy/CurrenciesController.h"
#include "meta/chapters/ChaptersV1Config.h"
#include "meta/chapters/ui/ChaptersOverlayView.h"
#include "meta/home/HomeScreenView.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "ui/framework/UIController.h"

namespace Corvel {

void ChaptersController::DrawDebuggerMenu(FieldGroup& group) {
    group.LabelField("Level",
                     [this] { return std::to_string(ToDisplayLevel(Level())) + " / " + std::to_string(LevelCount()); });
    group.LabelField("Points", [this] { return std::to_string(Points()); });
    group.NumberField("Earn Points", 1, [this](int value) { DebugEarn(value); });
    group.ButtonField("Reach Next Level", [this] {
        // At the stadium there is no next level: a single point is the next score.
        DebugEarn(StadiumReached() ? 1 : NextLevelThreshold() - Points());
    });
    // At the stadium this is 0, so DebugEarn grants nothing and only refreshes the menu.
    group.ButtonField("Reach End of Content", [this] { DebugEarn(CurrenciesUntilStadium()); });
    group.ButtonField("Reset All Progress", [this] { DebugResetAllProgress(); });
}

void ChaptersController::DebugEarn(int amount) {
    if (amount != 0) {
        CurrenciesController::AddCurrency(Currency::PNT_CHPT_1, amount, Placement::debug,
                                          {.HudOptions = CurrencyHudOptions::Default()});
        // Must follow the grant, because completing a level can change PendingReward, which
        // decides what the home shows.
        LookForDebugHomeRefresh(amount);
    }
    VandorDebugger::TryRefresh(this);
}

void ChaptersController::DebugResetAllProgress() {
    CurrenciesController::SetCurrency(Currency::PNT_CHPT_1, 0, /*broadcast=*/true);
    _data.SetLevel(0);
    _data.SetModeEntered(false);
    _data.SetInitialExplanationShown(false);
    _data.SetLatestProgressionMode(ProgressionMode::World);
    const auto skins = ServiceController::Get<SkinController>();
    for (const std::string& id : Config().FamilySkinsOrder) {
        const Handle<SkinModel> skin = skins->TryGetSkinById(id);
        if (!skin) {
            continue;
        }
        const Handle<SkinModel> current = skins->GetCurrentSkin();
        // A worn skin is swapped for the cube skin before it is locked, so the player is not left
        // wearing a locked one.
        if (current && current->Id() == id) {
            skins->SetCurrentSkin(SkinController::CubeSkin());
        }
        skin->SetLocked(true);
    }
    // Runs after the level is back at 0, so that the pending state is worked out from the reset
    // road.
    CheckIfPendingReward();
    VandorDebugger::TryRefresh(this);
}

void ChaptersController::LookForDebugHomeRefresh(int earnedCurrencies) {
    const auto ui = ServiceController::TryGet<UIController>();
    if (!ui || !ui->TryGetCurrentScreen<HomeScreenView>()) {
        return;
    }
    // Without a pending reward the overlay just animates the gain; with one, the level-completed
    // screen opens instead.
    if (!PendingReward) {
        if (const auto overlay = ServiceController::TryGet<ChaptersOverlayView>()) {
            overlay->PlayProgressTransition(earnedCurrencies, /*animatePanel=*/true);
        }
        return;
    }
    OpenLevelCompletedScreenAsync().Forget();
}

} // namespace Corvel
